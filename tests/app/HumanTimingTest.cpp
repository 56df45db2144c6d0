// The human-like timing on made-up tracks stepped at 60 frames a second: taps land in the windows a
// person could take and miss the ones they could not, the draws follow the seed, and nothing is
// decided before the person has seen anything.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/HumanTiming.hpp"

namespace {

constexpr double kStep = 1.0 / 60.0;
const int kBar = 1;  // the id of the one obstacle of these tracks

struct Outcome {
    int taps = 0, hits = 0;
    double firstTapAt = -1;
    std::vector<double> tapTimes{};
};

// Watches `blocked` (the obstacle across the line at time t) for `seconds`, tapping as the timing
// decides; a tap hits when the obstacle is out of the way at its time.
Outcome Play(const std::function<bool(double)>& blocked, double seconds, std::uint32_t seed) {
    app::HumanTiming human({.seed = seed});
    Outcome o;
    double pending = -1;
    const int kBarId = kBar;
    for (int frame = 0; frame * kStep < seconds; ++frame) {
        const double t = frame * kStep;
        std::vector<const void*> inTheWay;
        if (blocked(t)) inTheWay.push_back(&kBarId);
        human.See(t, true, inTheWay);
        if (pending >= 0 && t >= pending) {
            ++o.taps;
            o.hits += blocked(pending) ? 0 : 1;
            o.tapTimes.push_back(pending);
            if (o.firstTapAt < 0) o.firstTapAt = pending;
            pending = -1;
        }
        if (pending < 0)
            if (const auto at = human.Decide(t)) pending = *at;
    }
    return o;
}

// Open for `open` seconds of every `period`, starting blocked.
std::function<bool(double)> Rhythm(double period, double open) {
    return [=](double t) { return std::fmod(t, period) < period - open; };
}

TEST(HumanTiming, TakesTheWindowsAPersonCouldAndMissesTheOnesTheyCouldNot) {
    struct Case {
        const char* name;
        std::function<bool(double)> blocked;
        int minTaps;
        double minHitRate, maxHitRate;
    };
    const Case cases[] = {
        {"nothing in the way", [](double) { return false; }, 100, 1.0, 1.0},
        {"wide windows (0.6 s of every 1.2 s)", Rhythm(1.2, 0.6), 50, 0.97, 1.0},
        // Shorter than any reaction: only a rhythm, aimed at the middle, gets through.
        {"narrow windows (0.2 s of every 1.0 s)", Rhythm(1.0, 0.2), 50, 0.8, 1.0},
        // Too narrow for a 40 ms timing error: a person rarely tries, and mostly misses.
        {"slits (one frame of every 0.9 s)", Rhythm(0.9, kStep), 1, 0.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0, hits = 0;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            const Outcome o = Play(c.blocked, 15, seed);
            taps += o.taps;
            hits += o.hits;
        }
        ASSERT_GE(taps, c.minTaps);
        const double rate = static_cast<double>(hits) / taps;
        EXPECT_GE(rate, c.minHitRate);
        EXPECT_LE(rate, c.maxHitRate);
    }
}

TEST(HumanTiming, ReactsNoFasterThanAPersonAndFollowsTheSeed) {
    const auto open = [](double) { return false; };
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const Outcome o = Play(open, 3, seed);
        ASSERT_GT(o.taps, 0);
        EXPECT_GE(o.firstTapAt, 0.1) << "seed " << seed;
    }
    EXPECT_EQ(Play(Rhythm(1.0, 0.3), 10, 5).tapTimes, Play(Rhythm(1.0, 0.3), 10, 5).tapTimes);
    EXPECT_NE(Play(Rhythm(1.0, 0.3), 10, 5).tapTimes, Play(Rhythm(1.0, 0.3), 10, 6).tapTimes);
}

TEST(HumanTiming, ForgettingAStationStartsTheWatchAgain) {
    app::HumanTiming human({});
    EXPECT_FALSE(human.Decide(0));
    const int bar = kBar;
    for (int frame = 0; frame < 600; ++frame)
        human.See(
            frame * kStep, true,
            Rhythm(1.0, 0.5)(frame * kStep) ? std::vector<const void*>{&bar} : std::vector<const void*>{});
    EXPECT_TRUE(human.Decide(10.0));
    human.Forget();
    EXPECT_FALSE(human.Decide(10.0));
}

}  // namespace
