// Anchored rectangles: where each layout lands on screens of different sizes (stretching anchors follow
// the screen, fixed ones keep their size), with the Transform's offset and scale on top.
#include <functional>

#include "platform/core/Scene.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using platform::GameObject;
using platform::RectLayout;
using platform::UiRect;
using platform::World;
using ui_test::AddRect;
using ui_test::Fixed;
using ui_test::Screen;

namespace {

// One row of the layout table: build makes the nodes, expected works out the rectangle in pixels
// from the screen size, with y growing upwards. Writing the result in terms of w and h lets the
// same row serve each screen size.
struct LayoutCase {
    const char* name;
    // Builds the nodes under the canvas root and returns the one to measure.
    std::function<GameObject*(World&, GameObject*)> build;
    std::function<UiRect(float w, float h)> expected;
};

// A 200 x 100 box about the middle of its parent. It has the signature of a build function, so the
// table can name it directly; other rows and the canvas scale test call it.
GameObject* Centered200x100(World& w, GameObject* root) {
    return AddRect(w, root, "Box", Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}));
}

const LayoutCase kCases[] = {
    {"stretch with margins",
     [](World& w, GameObject* root) {
         // With anchors on opposite corners the size is relative to the parent: 40 narrower and 20
         // lower. The centre pivot splits that evenly, so 540 x 960 gives (20, 10) to (520, 950).
         return AddRect(w, root, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}});
     },
     [](float W, float H) {
         return UiRect{{20, 10}, {W - 20, H - 10}};
     }},
    {"fixed size at the top-right corner",
     [](World& w, GameObject* root) {
         return AddRect(w, root, "Badge", Fixed({1, 1}, {1, 1}, {100, 50}, {-10, -10}));
     },
     [](float W, float H) {
         return UiRect{{W - 110, H - 60}, {W - 10, H - 10}};
     }},
    {"strip stretched along the top edge",
     [](World& w, GameObject* root) {
         // Both anchors have y 1, so 80 is a plain height, and the pivot at the top makes the
         // strip hang down from the edge: y 880 to 960 on a 960 high screen.
         return AddRect(w, root, "Strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}});
     },
     [](float W, float H) {
         return UiRect{{0, H - 80}, {W, H}};
     }},
    {"fixed size in the centre", Centered200x100,
     [](float W, float H) {
         return UiRect{{W / 2 - 100, H / 2 - 50}, {W / 2 + 100, H / 2 + 50}};
     }},
    {"object without a RectTransform fills its parent",
     [](World& w, GameObject* root) { return w.CreateObject("Plain", Centered200x100(w, root)); },
     [](float W, float H) {
         return UiRect{{W / 2 - 100, H / 2 - 50}, {W / 2 + 100, H / 2 + 50}};
     }},
    {"bar fill: x scale 0.25 about a left pivot",
     [](World& w, GameObject* root) {
         GameObject* bg = AddRect(w, root, "Bg", Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 30}, {0, 0}));
         // The bar fills its 400 wide background before scaling. A quarter of that about the left
         // pivot is 100 pixels starting at the background's left edge: x 70 to 170 on a 540 wide
         // screen.
         GameObject* bar = AddRect(w, bg, "Bar", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
         bar->transform().SetLocalScale({0.25f, 1, 1});
         return bar;
     },
     [](float W, float H) {
         return UiRect{{W / 2 - 200, H / 2 - 15}, {W / 2 - 100, H / 2 + 15}};
     }},
    {"transform local position adds to the anchored position",
     [](World& w, GameObject* root) {
         GameObject* o = AddRect(w, root, "Button", Fixed({0, 0}, {0, 0}, {50, 50}, {10, 10}));
         // Anchored x 10 plus local x 150 puts the left edge at 160 on any screen, since the
         // button hangs from the bottom-left corner.
         o->transform().SetLocalPosition({150, 0, 0});
         return o;
     },
     [](float, float) {
         return UiRect{{160, 10}, {210, 60}};
     }},
    {"child of a half-scaled parent",
     [](World& w, GameObject* root) {
         GameObject* parent =
             AddRect(w, root, "Group", Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}));
         parent->transform().SetLocalScale({0.5f, 0.5f, 1});
         // The parent's half scale shrinks both its own 200 to 100 pixels and this child's 40 to
         // 20. The parent's right edge is thus at W / 2 + 50 and the child's left edge at W / 2 +
         // 30.
         return AddRect(w, parent, "Corner", Fixed({1, 1}, {1, 1}, {40, 40}, {0, 0}));
     },
     [](float W, float H) {
         return UiRect{{W / 2 + 30, H / 2 + 30}, {W / 2 + 50, H / 2 + 50}};
     }},
};

class RectLayoutAtScreen : public ::testing::TestWithParam<Screen> {};

TEST_P(RectLayoutAtScreen, EveryLayoutLandsWhereItsAnchorsSay) {
    const Screen screen = GetParam();
    auto engine = ui_test::HeadlessEngine(screen);
    World& w = engine->world();
    w.CreateScene("UI");
    GameObject* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    // The layouts collect under one canvas without disturbing each other, as each is placed
    // against its own parent. No frame runs between building and measuring, so rectangles must be
    // right straight away.
    for (const LayoutCase& c : kCases) {
        GameObject* node = c.build(w, root);
        const UiRect want = c.expected(static_cast<float>(screen.width), static_cast<float>(screen.height));
        platform::UiSpace space;
        ASSERT_TRUE(platform::ComputeUiSpace(*node, space)) << c.name;
        ui_test::ExpectRect(space.ScreenRect(), want.min, want.max, c.name);
        // Objects without a RectTransform are measured through ComputeUiSpace only; for the others
        // both routes must agree.
        if (auto* rt = node->GetComponent<platform::RectTransform>())
            ui_test::ExpectRect(rt->ScreenRect(), want.min, want.max,
                                std::string(c.name) + " (RectTransform)");
    }
}

// A list whose height code sets (a stretched width, a fixed height): SetSize gives exactly that size,
// and the width keeps following the screen.
TEST_P(RectLayoutAtScreen, SetSizeOnAStretchedAxisGivesThatSize) {
    const Screen screen = GetParam();
    auto engine = ui_test::HeadlessEngine(screen);
    World& w = engine->world();
    w.CreateScene("UI");
    GameObject* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    auto* list = AddRect(w, root, "List", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}})
                     ->GetComponent<platform::RectTransform>();
    // At width 540 this asks for 500. The x axis is stretched, so the stored sizeDelta must become
    // 500 - 540 = -40, while on the fixed y axis the size is stored as it is.
    list->SetSize({static_cast<float>(screen.width) - 40, 1100});
    EXPECT_NEAR(list->size().x, screen.width - 40.0f, 1e-3f);
    EXPECT_NEAR(list->size().y, 1100.0f, 1e-3f);
    EXPECT_NEAR(list->sizeDelta().x, -40.0f, 1e-3f);
    // The top pivot keeps the list at the screen's top edge, so extra height goes downwards, even
    // past the bottom: on a 960 high screen the lower edge is at -140.
    ui_test::ExpectRect(list->ScreenRect(), {20, screen.height - 1100.0f},
                        {screen.width - 20.0f, static_cast<float>(screen.height)}, "list");
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayoutAtScreen,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 1920}, Screen{800, 480}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "540x960".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

namespace {

// A canvas designed for 1080 x 1920 shrinks to fit smaller screens by the width, the height or a blend.
TEST(CanvasScale, ReferenceResolutionScalesTheLayout) {
    // At 540 x 1920 the width ratio is 0.5 and the height ratio 1. A match of 0 takes the first, 1
    // the second, and 0.5 their geometric mean, sqrt(0.5 x 1) = 0.7071, not the average 0.75.
    struct Case {
        Screen screen;
        float match;
        float scale;
    } cases[] = {{{540, 960}, 0.0f, 0.5f},
                 {{540, 1920}, 0.0f, 0.5f},
                 {{540, 1920}, 1.0f, 1.0f},
                 {{540, 1920}, 0.5f, 0.70710678f}};
    for (const Case& c : cases) {
        auto engine = ui_test::HeadlessEngine(c.screen);
        World& w = engine->world();
        w.CreateScene("UI");
        GameObject* root = w.CreateObject("Canvas");
        auto* canvas = root->AddComponent<platform::Canvas>();
        canvas->referenceResolution = {1080, 1920};
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // A 200 x 100 box in the centre is 200 x 100 canvas units, scale x that many pixels.
        GameObject* box = Centered200x100(w, root);
        const UiRect r = box->GetComponent<platform::RectTransform>()->ScreenRect();
        const glm::vec2 mid(c.screen.width / 2.0f, c.screen.height / 2.0f);
        // The offsets are half the box's size, so scale 0.5 on 540 x 960 gives (220, 455) to (320,
        // 505).
        ui_test::ExpectRect(r, mid - glm::vec2(100, 50) * c.scale, mid + glm::vec2(100, 50) * c.scale,
                            "scaled box");
    }
}

}  // namespace
