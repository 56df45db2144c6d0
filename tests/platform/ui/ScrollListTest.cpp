// The scroll list through the frame loop: rows laid out by sibling order, a drag that moves the content
// and glides on, the wheel, clamping at both ends, clipping of drawing and presses, and a drag that is
// not a tap on the row under it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

using platform::GameObject;
using ui_test::Fixed;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRows = 10;
constexpr float kRowH = 100.0f;
// The viewport: 400 x 300 in the middle of a 540 x 960 screen, so its top edge is at canvas y 630.
constexpr float kTop = 630.0f, kBottom = 330.0f;

struct ScrollWorld : ::testing::Test {
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    platform::ScrollList* list = nullptr;
    GameObject* content = nullptr;
    std::vector<GameObject*> rows;
    int clicks = 0;
    std::vector<platform::Subscription> links;  // the rows' click counters

    platform::World& w() { return engine->world(); }

    void SetUp() override {
        GameObject* canvas = w().CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        GameObject* view =
            ui_test::AddRect(w(), canvas, "View", Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0}));
        list = view->AddComponent<platform::ScrollList>();
        content = ui_test::AddRect(w(), view, "Content",
                                   Fixed({0.5f, 1.0f}, {0.5f, 1.0f}, {400, kRows * kRowH}, {0, 0}));
        list->content = content->GetComponent<platform::RectTransform>();
        for (int i = 0; i < kRows; ++i) {
            GameObject* row = ui_test::AddRect(w(), content, "Row" + std::to_string(i),
                                               Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {400, kRowH}, {0, 0}));
            row->AddComponent<platform::BoxShape>();
            links.push_back(row->AddComponent<platform::Button>()->AddListener([this] { ++clicks; }));
            rows.push_back(row);
        }
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kDt);
    }
    platform::Input& input() { return engine->input(); }
    float RowTop(int i) {
        return rows[static_cast<std::size_t>(i)]->GetComponent<platform::RectTransform>()->ScreenRect().max.y;
    }
    // Window pixels have a top-left origin: canvas y 480 is the screen's middle either way.
    static glm::vec2 At(float canvasY) { return {270.0f, 960.0f - canvasY}; }
    // Presses at canvas y `from`, moves to `to` over `frames` frames, and (optionally) releases.
    void Drag(float from, float to, int frames, bool release = true) {
        input().PointerDown(At(from));
        Step();
        for (int f = 1; f <= frames; ++f) {
            input().PointerMove(At(from + (to - from) * static_cast<float>(f) / static_cast<float>(frames)));
            Step();
        }
        if (release) {
            input().PointerUp(At(to));
            Step();
        }
    }
    void Settle() {
        for (int i = 0; i < 600 && list->velocity() != 0.0f; ++i) Step();
    }
};

TEST_F(ScrollWorld, RowsStackTopDownBySiblingOrderAndHiddenRowsTakeNoRoom) {
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(RowTop(i), kTop - kRowH * static_cast<float>(i)) << i;
    rows[1]->SetActive(false);
    rows[5]->SetAsFirstSibling();
    Step();
    EXPECT_FLOAT_EQ(RowTop(5), kTop);
    EXPECT_FLOAT_EQ(RowTop(0), kTop - kRowH);
    EXPECT_FLOAT_EQ(RowTop(2), kTop - 2 * kRowH);
}

TEST_F(ScrollWorld, RowHeightAndSpacingOverrideTheRowsOwnSize) {
    list->rowHeight = 60.0f;
    list->spacing = 10.0f;
    Step();
    EXPECT_FLOAT_EQ(RowTop(2), kTop - 2 * 70.0f);
    EXPECT_FLOAT_EQ(rows[2]->GetComponent<platform::RectTransform>()->size().y, 60.0f);
}

TEST_F(ScrollWorld, ADragMovesTheContentWithThePointerAndGlidesOnAfterRelease) {
    Drag(400.0f, 500.0f, 5, /*release=*/false);
    EXPECT_NEAR(list->offset(), 100.0f, 1e-3f);
    EXPECT_NEAR(RowTop(0), kTop + 100.0f, 1e-3f);
    input().PointerUp(At(500.0f));
    Step();
    const float released = list->offset();
    EXPECT_GT(list->velocity(), 0.0f);
    Settle();
    EXPECT_GT(list->offset(), released);
    EXPECT_LT(list->offset(), released + 400.0f);  // a little inertia, not a runaway
    EXPECT_EQ(list->velocity(), 0.0f);
}

TEST_F(ScrollWorld, ASlowDragStopsWhereItIsReleased) {
    Drag(400.0f, 460.0f, 60, /*release=*/false);
    for (int i = 0; i < 30; ++i) Step();  // held still
    input().PointerUp(At(460.0f));
    Step();
    Settle();
    EXPECT_NEAR(list->offset(), 60.0f, 1.0f);
}

struct ClampCase {
    const char* name;
    float from, to;
    float expected;  // offset once settled
};

class Clamped : public ScrollWorld, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(Clamped, AtBothEnds) {
    const ClampCase& c = GetParam();
    Drag(c.from, c.to, 3);
    Settle();
    EXPECT_FLOAT_EQ(list->offset(), c.expected);
    EXPECT_FLOAT_EQ(list->MaxOffset(), kRows * kRowH - 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, Clamped,
                         ::testing::Values(ClampCase{"PulledDownAtTheTop", 400, 340, 0.0f},
                                           ClampCase{"FlungPastTheBottom", 340, 620, 700.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollWorld, ShortContentDoesNotScroll) {
    content->GetComponent<platform::RectTransform>()->SetSizeDelta({400, 200});
    Drag(400.0f, 600.0f, 3);
    Settle();
    EXPECT_FLOAT_EQ(list->offset(), 0.0f);
}

struct WheelCase {
    const char* name;
    float overY;  // where the pointer rests, canvas y
    float notches;
    float expected;
};

class Wheel : public ScrollWorld, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, GlidesAStepPerNotchOverTheList) {
    const WheelCase& c = GetParam();
    list->ScrollTo(200.0f);
    input().Wheel(At(c.overY), c.notches);
    Step();
    EXPECT_NE(list->offset(), c.expected) << "a wheel notch glides, it does not jump";
    Settle();
    EXPECT_NEAR(list->offset(), c.expected, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Notches, Wheel,
                         ::testing::Values(WheelCase{"TowardsTheUserGoesDown", 480, -1, 280.0f},
                                           WheelCase{"AwayGoesUp", 480, 2, 40.0f},
                                           WheelCase{"PastTheTopStops", 480, 5, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollWorld, TheWheelOutsideTheListDoesNothing) {
    list->ScrollTo(200.0f);
    input().Wheel(At(900.0f), -3);
    Step(30);
    EXPECT_FLOAT_EQ(list->offset(), 200.0f);
}

TEST_F(ScrollWorld, APressOutsideTheListDoesNotDrag) {
    Drag(200.0f, 300.0f, 3);
    EXPECT_FLOAT_EQ(list->offset(), 0.0f);
}

// In a window wider than the play area the UI stands in from the left (and here also down): pointer
// points are read relative to it.
TEST_F(ScrollWorld, ReadsThePointerInsideAnOffsetPlayArea) {
    const glm::vec2 origin{100.0f, 40.0f};
    engine->ui().SetScreenOrigin([origin] { return origin; });
    input().PointerDown(origin + At(400.0f));
    Step();
    input().PointerMove(origin + At(450.0f));
    Step();
    EXPECT_NEAR(list->offset(), 50.0f, 1e-3f);
    input().PointerUp(origin + At(450.0f));
    Step();
    list->ScrollTo(200.0f);
    input().Wheel(origin + At(480.0f), 1);
    Step();
    Settle();
    EXPECT_NEAR(list->offset(), 120.0f, 1.0f) << "one notch (80) up";
}

TEST_F(ScrollWorld, RowsDrawAndTakePressesOnlyInsideTheViewport) {
    ui_test::RecordingPainter painter;
    engine->ui().Paint(painter);
    int clippedRows = 0;
    for (const auto& call : painter.calls) {
        if (call.what != "rect") continue;
        ASSERT_TRUE(call.clip.has_value());
        ui_test::ExpectRect(*call.clip, {70, kBottom}, {470, kTop}, "clip");
        ++clippedRows;
    }
    EXPECT_EQ(clippedRows, kRows);
    // Row 4 lies below the viewport (its top at canvas y 230): a press there finds no row.
    EXPECT_EQ(engine->ui().HitTest(At(200.0f)).object, nullptr);
    EXPECT_EQ(engine->ui().HitTest(At(600.0f)).object, rows[0]);
}

TEST_F(ScrollWorld, ATapClicksTheRowButADragDoesNot) {
    input().PointerDown(At(600.0f));
    input().PointerUp(At(600.0f));
    Step();
    EXPECT_EQ(clicks, 1);
    // Dragged off and back: released over the same row, yet a scroll.
    Drag(600.0f, 560.0f, 4, /*release=*/false);
    input().PointerMove(At(600.0f));
    Step();
    input().PointerUp(At(600.0f));
    Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
