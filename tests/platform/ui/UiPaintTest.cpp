// What the UI draws, through a recording painter: canvases in sort order, parents before children,
// nothing inactive or disabled, shapes with their fill and corner values, bars shrunk by their scale.
#include <limits>

#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using platform::BoxShape;
using platform::GameObject;

namespace {

// Members initialise in declaration order, so the engine must stay above w, which refers to the
// world inside it.
struct Painting : ::testing::Test {
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    platform::World& w = engine->world();
    ui_test::RecordingPainter painter;

    void SetUp() override { w.CreateScene("UI"); }
    GameObject* NewCanvas(const char* name, int sortOrder) {
        GameObject* c = w.CreateObject(name);
        c->AddComponent<platform::Canvas>()->sortOrder = sortOrder;
        return c;
    }
    // All boxes have the same size and sit centred on their parent, so position can't tell them
    // apart. The red value is each box's identity in the recorded calls, and a test should give
    // every box a different one.
    BoxShape* Box(GameObject* parent, const char* name, float red) {
        GameObject* o =
            ui_test::AddRect(w, parent, name, ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, 0}));
        auto* b = o->AddComponent<BoxShape>();
        b->color = {red, 0, 0, 1};
        return b;
    }
    // Clearing first makes the result cover this one paint. The painter's begin and end counters
    // are not reset and keep adding up over paints.
    std::vector<float> RedsDrawn() {
        painter.calls.clear();
        engine->ui().Paint(painter);
        std::vector<float> reds;
        for (const auto& c : painter.calls) reds.push_back(c.color.r);
        return reds;
    }
};

TEST_F(Painting, CanvasesDrawBySortOrderAndTreesParentFirst) {
    // Hud is created first but has the higher sort order, so drawing in creation order would put
    // its 0.5 first and fail the test.
    GameObject* hud = NewCanvas("Hud", 5);
    GameObject* menu = NewCanvas("Menu", 0);
    Box(hud, "Score", 0.5f);
    BoxShape* panel = Box(menu, "Panel", 0.1f);
    Box(&panel->gameObject(), "Icon", 0.2f);
    Box(menu, "Footer", 0.3f);
    // Depth first: Panel 0.1, then its child Icon 0.2, and only then Panel's sibling Footer 0.3.
    // Hud's 0.5 follows once the whole Menu tree is done.
    EXPECT_EQ(RedsDrawn(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(painter.begins, 1);
    EXPECT_EQ(painter.ends, 1);
}

TEST_F(Painting, InactiveObjectsDisabledShapesAndDisabledCanvasesDrawNothing) {
    GameObject* menu = NewCanvas("Menu", 0);
    BoxShape* a = Box(menu, "A", 0.1f);
    BoxShape* b = Box(menu, "B", 0.2f);
    Box(&b->gameObject(), "BChild", 0.25f);
    Box(menu, "C", 0.3f);
    // Two ways to hide a box: A loses only its shape component, while B's whole object goes
    // inactive and takes BChild with it. C alone is left.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    EXPECT_EQ(RedsDrawn(), (std::vector<float>{0.3f}));
    menu->GetComponent<platform::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(RedsDrawn().empty());
}

TEST_F(Painting, ShapesPassTheirValuesAndABarDrawsAsWideAsItsScale) {
    GameObject* root = NewCanvas("Screen", 0);
    // Centred on a 540 x 960 screen, 400 x 30 covers x 70 to 470 and y 465 to 495. The corner
    // limit is half the height, 30 / 2 = 15.
    GameObject* bg =
        ui_test::AddRect(w, root, "Bg", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 30}, {0, 0}));
    // Anchors from corner to corner with no size delta make the bar fill Bg. The pivot at x 0
    // holds the left edge still while scaling, so a scale of 0.5 leaves x 70 to 270; a centred
    // pivot would shrink it from both ends.
    GameObject* bar = ui_test::AddRect(w, bg, "Bar", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    bar->AddComponent<platform::Image>()->color = {0, 1, 0, 1};
    bar->transform().SetLocalScale({0.5f, 1, 1});
    // This shape is added after the bar's image but still draws first, because it sits on the
    // parent object.
    auto* rounded = bg->AddComponent<BoxShape>();
    rounded->cornerRadius = 500;  // more than the box can take: clamped to half its height
    auto* circle = ui_test::AddRect(w, root, "Circle", ui_test::Fixed({0, 0}, {0, 0}, {80, 80}, {0, 0}))
                       ->AddComponent<platform::CircleFill>();
    circle->fillAmount = 0.6f;

    engine->ui().Paint(painter);
    ASSERT_EQ(painter.calls.size(), 3u);
    EXPECT_EQ(painter.calls[0].what, "rect");
    EXPECT_FLOAT_EQ(painter.calls[0].value, 15.0f);
    ui_test::ExpectRect(painter.calls[1].rect, {70, 465}, {270, 495}, "half-filled bar");
    EXPECT_EQ(painter.calls[2].what, "sector");
    EXPECT_FLOAT_EQ(painter.calls[2].value, 0.6f);

    painter.calls.clear();
    // With no width the bar is not drawn at all, so the one call left is the rounded box of Bg.
    bar->transform().SetLocalScale({0, 1, 1});
    circle->fillAmount = std::numeric_limits<float>::quiet_NaN();  // a 0/0 progress
    engine->ui().Paint(painter);
    EXPECT_EQ(painter.calls.size(), 1u) << "an empty bar and a NaN fill draw nothing";
}

// Designer fades reach UI shapes through their colour.
TEST_F(Painting, AFadeTweenOnABoxChangesTheAlphaItDrawsWith) {
    GameObject* root = NewCanvas("Screen", 0);
    BoxShape* box = Box(root, "Flash", 1.0f);
    // Configured before it wakes, as a scene file would.
    box->gameObject().SetActive(false);
    auto* fade = box->gameObject().AddComponent<platform::TweenAnimation>();
    fade->kind = platform::TweenAnimation::Kind::Fade;
    fade->fromAlpha = 1.0f;
    fade->toAlpha = 0.0f;
    fade->ease = platform::Ease::Linear;
    box->gameObject().SetActive(true);
    // Thirty steps of 1/60 make half a second. No duration is set, so the test counts on the
    // default being about one second: a linear fade from 1 to 0 is then near 0.5. The 0.05
    // tolerance equals three frames.
    for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
    engine->ui().Paint(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_NEAR(painter.calls[0].color.a, 0.5f, 0.05f);
    // Seventy steps in all, about 1.17 seconds, take the fade past its end.
    for (int i = 0; i < 40; ++i) engine->Step(1.0f / 60.0f);
    painter.calls.clear();
    engine->ui().Paint(painter);
    EXPECT_TRUE(painter.calls.empty()) << "a fully faded box draws nothing";
}

}  // namespace
