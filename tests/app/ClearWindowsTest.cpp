// What a watch of one station's line of fire reports: the widest clear window, the clear share and
// the number of windows, sampled at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/ClearWindows.hpp"

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(ClearWindows, MeasuresTheWidestWindowAndTheClearShare) {
    struct Case {
        const char* name;
        std::function<bool(int frame)> clear;
        double widest, share;
        int windows;
    };
    const Case cases[] = {
        {"always clear", [](int) { return true; }, 6.0, 1.0, 1},
        {"never clear", [](int) { return false; }, 0.0, 0.0, 0},
        // 15 clear frames (250 ms) of every 60.
        {"a quarter of each second", [](int f) { return f % 60 >= 45; }, 0.25, 0.25, 6},
        {"one frame of every 30", [](int f) { return f % 30 == 29; }, kStep, 1.0 / 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ClearWindows watch;
        for (int f = 0; f <= 360; ++f) watch.See(f * kStep, c.clear(f));
        const app::StationWindows w = watch.Result(3);
        EXPECT_EQ(w.station, 3);
        EXPECT_NEAR(w.watched, 6.0, 1e-9);
        EXPECT_NEAR(w.widest, c.widest, 1e-9);
        EXPECT_NEAR(w.clearShare, c.share, 0.01);
        EXPECT_EQ(w.windows, c.windows);
    }
}

}  // namespace
