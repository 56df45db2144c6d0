// Where the portrait play area sits in windows of every shape, and the start size of a window on a
// display too small for it.
#include <gtest/gtest.h>

#include "platform/window/PlayArea.hpp"

namespace {

using platform::FitPlayArea;
using platform::FitWindowToDisplay;
using platform::PlayArea;

constexpr float kPortrait = 9.0f / 16.0f;

TEST(PlayAreaTest, WideWindowsGetCentredBarsAndNarrowOnesAreFilled) {
    struct Case {
        glm::ivec2 window;
        PlayArea want;
    };
    const Case cases[] = {
        {{540, 960}, {{0, 0}, {540, 960}}},       // exactly the play shape
        {{1080, 2340}, {{0, 0}, {1080, 2340}}},   // a tall phone: all of it
        {{400, 400}, {{87, 0}, {225, 400}}},      // the smallest window we promise
        {{2560, 1440}, {{875, 0}, {810, 1440}}},  // a wide monitor
        {{1366, 768}, {{467, 0}, {432, 768}}},    // odd bar widths round down on the left
        {{541, 960}, {{0, 0}, {540, 960}}},       // one spare pixel goes to the right
        {{543, 960}, {{1, 0}, {540, 960}}},
        {{0, 0}, {{0, 0}, {1, 1}}},  // a minimised window never divides by zero
    };
    for (const Case& c : cases) {
        const PlayArea got = FitPlayArea(c.window, kPortrait);
        EXPECT_EQ(got.origin, c.want.origin) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(got.size, c.want.size) << c.window.x << "x" << c.window.y;
        // Centred: the bars differ by at most a pixel.
        const float right = static_cast<float>(std::max(c.window.x, 1)) - got.origin.x - got.size.x;
        EXPECT_NEAR(got.origin.x, right, 1.0f) << c.window.x << "x" << c.window.y;
    }
}

TEST(PlayAreaTest, NoAspectFillsTheWindow) {
    EXPECT_EQ(FitPlayArea({1280, 720}, 0.0f), (PlayArea{{0, 0}, {1280, 720}}));
}

TEST(PlayAreaTest, ContainsTakesTheTopLeftEdgesAndLeavesTheBottomRightOnes) {
    const PlayArea a{{10, 0}, {20, 40}};
    EXPECT_TRUE(a.Contains({10, 0}));
    EXPECT_TRUE(a.Contains({29.5f, 39.5f}));
    EXPECT_FALSE(a.Contains({30, 10}));
    EXPECT_FALSE(a.Contains({9.5f, 10}));
    EXPECT_FALSE(a.Contains({15, 40}));
}

TEST(PlayAreaTest, WindowsLargerThanTheDisplayShrinkKeepingTheirShape) {
    struct Case {
        glm::ivec2 wanted, display, want;
    };
    const Case cases[] = {
        {{540, 960}, {1366, 768}, {432, 768}},      // the portrait default on a laptop screen
        {{540, 960}, {1920, 1080}, {540, 960}},     // fits: unchanged
        {{540, 960}, {540, 960}, {540, 960}},       // exactly fits
        {{3000, 1000}, {1500, 1200}, {1500, 500}},  // too wide rather than too tall
        {{540, 960}, {0, 0}, {540, 960}},           // display unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitWindowToDisplay(c.wanted, c.display), c.want)
            << c.wanted.x << "x" << c.wanted.y << " on " << c.display.x << "x" << c.display.y;
}

}  // namespace
