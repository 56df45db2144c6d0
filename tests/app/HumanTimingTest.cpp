// The human-like timing on made-up tracks stepped at 60 frames a second: taps land in the windows a
// person could take and miss the ones they could not, the draws follow the seed, and nothing is
// decided before the person has seen anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/HumanTiming.hpp"
#include "app/PlayerProfiles.hpp"

namespace {

// The engine steps by a float sixtieth, a hair longer than 1/60 s.
constexpr double kStep = static_cast<double>(1.0f / 60.0f);
const int kBar = 1;  // the id of the one obstacle of most of these tracks

using Blocked = std::function<bool(double)>;  // an obstacle across the line at time t

struct Outcome {
    int taps = 0, hits = 0;
    double firstTapAt = -1;
    std::vector<double> tapTimes{};
};

// Watches the obstacles (each seen moving from the start, as a person sees them, whether across the
// line or not) for `seconds`, tapping as the timing decides; a tap hits when none of them is in the
// way at its time.
Outcome Play(const std::vector<Blocked>& obstacles, double seconds, std::uint32_t seed,
             app::HumanStyle style = {}) {
    style.seed = seed;
    app::HumanTiming human(style);
    Outcome o;
    double pending = -1;
    std::vector<int> ids(obstacles.size());
    std::vector<const void*> moving;
    for (int& id : ids) moving.push_back(&id);
    const auto clear = [&](double t) {
        return std::none_of(obstacles.begin(), obstacles.end(), [&](const Blocked& b) { return b(t); });
    };
    for (int frame = 0; frame * kStep < seconds; ++frame) {
        const double t = frame * kStep;
        std::vector<const void*> inTheWay;
        for (std::size_t k = 0; k < obstacles.size(); ++k)
            if (obstacles[k](t)) inTheWay.push_back(&ids[k]);
        human.See(t, true, inTheWay, moving);
        if (pending >= 0 && t >= pending) {
            ++o.taps;
            o.hits += clear(pending) ? 1 : 0;
            o.tapTimes.push_back(pending);
            if (o.firstTapAt < 0) o.firstTapAt = pending;
            pending = -1;
        }
        if (pending < 0)
            if (const auto at = human.Decide(t)) pending = *at;
    }
    return o;
}

Outcome Play(const Blocked& blocked, double seconds, std::uint32_t seed) {
    return Play(std::vector<Blocked>{blocked}, seconds, seed);
}

// Open for `open` seconds of every `period`, starting blocked (after `delay`, first open).
Blocked Rhythm(double period, double open, double delay = 0) {
    return [=](double t) { return t >= delay && std::fmod(t - delay, period) < period - open; };
}

TEST(HumanTiming, TakesTheWindowsAPersonCouldAndMissesTheOnesTheyCouldNot) {
    struct Case {
        const char* name;
        std::vector<Blocked> obstacles;
        int minTaps;
        double minHitRate, maxHitRate;
        double seconds = 15;
    };
    const Case cases[] = {
        {"nothing in the way", {}, 100, 1.0, 1.0},
        {"wide windows (0.6 s of every 1.2 s)", {Rhythm(1.2, 0.6)}, 50, 0.97, 1.0},
        // Shorter than any reaction: only a rhythm, aimed at the middle, gets through.
        {"narrow windows (0.2 s of every 1.0 s)", {Rhythm(1.0, 0.2)}, 50, 0.8, 1.0},
        // Too narrow for a 40 ms timing error: a person rarely tries, and mostly misses.
        {"slits (one frame of every 0.9 s)", {Rhythm(0.9, kStep)}, 1, 0.0, 0.5},
        // Slow rhythms are followed too, and a short window of one is aimed at.
        {"a slow wall (0.25 s of every 4 s)", {Rhythm(4.0, 0.25)}, 40, 0.9, 1.0, 30},
        // Out of the way for the first half second, then across the line half the time: a person
        // who sees it move waits for it rather than firing into the first gap.
        {"not across the line yet", {Rhythm(1.2, 0.6, 0.5)}, 50, 0.97, 1.0},
        // A rhythm that is no whole number of frames (62.5 of them) and a 180 ms gap: aimed at a few
        // turns ahead, a frame too short a turn would drift out of the gap.
        {"a gap between frames (0.18 s of every 1.0417 s)", {Rhythm(62.5 * kStep, 0.18)}, 50, 0.8, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0, hits = 0;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            const Outcome o = Play(c.obstacles, c.seconds, seed);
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
    const std::vector<Blocked> open;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const Outcome o = Play(open, 3, seed);
        ASSERT_GT(o.taps, 0);
        EXPECT_GE(o.firstTapAt, 0.1) << "seed " << seed;
    }
    EXPECT_EQ(Play(Rhythm(1.0, 0.3), 10, 5).tapTimes, Play(Rhythm(1.0, 0.3), 10, 5).tapTimes);
    EXPECT_NE(Play(Rhythm(1.0, 0.3), 10, 5).tapTimes, Play(Rhythm(1.0, 0.3), 10, 6).tapTimes);
}

// Two walls sliding to and fro with gaps of 180 and 225 ms every 1.2 and 1.5 s: both gaps meet for
// about 150 ms twice in 12 s. Only someone who follows each wall on its own and waits gets through.
TEST(HumanTiming, WaitsForTheMomentTwoRhythmsLeaveTheLineClear) {
    const auto gap = [](double period, double open, double offset) -> Blocked {
        return [=](double t) {
            const double phase = std::fmod(t + period - offset, period);
            return std::min(phase, period - phase) > open / 2;
        };
    };
    const std::vector<Blocked> walls{gap(1.2, 0.18, 0.6), gap(1.5, 0.225, 1.15)};
    int taps = 0, hits = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const Outcome o = Play(walls, 30, seed);
        taps += o.taps;
        hits += o.hits;
    }
    ASSERT_GE(taps, 20);
    EXPECT_GE(static_cast<double>(hits) / taps, 0.8);
}

// The profiles differ where they should: in wide windows both get through; in a 0.25 s gap a turn
// every 1.0417 s (no whole number of frames), a rhythm read over two turns and an 80 ms timing error
// miss far more often than a rhythm read over every turn in mind with 40 ms. (In a 0.3 s gap the casual
// player hits about 0.95 of the time over many seeds: too close to the bound for 20 seeds to tell.)
TEST(HumanTiming, TheCasualProfileMissesNarrowWindowsMoreOften) {
    const auto rate = [](const Blocked& b, const app::PlayerProfile& p) {
        int taps = 0, hits = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const Outcome o = Play({b}, 15, seed, p.style);
            taps += o.taps;
            hits += o.hits;
        }
        return taps > 0 ? static_cast<double>(hits) / taps : 0.0;
    };
    const Blocked wide = Rhythm(1.6, 0.9), narrow = Rhythm(62.5 * kStep, 0.25);
    EXPECT_GE(rate(wide, app::kCasual), 0.97);
    EXPECT_GE(rate(wide, app::kHumanLike), 0.97);
    const double casual = rate(narrow, app::kCasual), humanLike = rate(narrow, app::kHumanLike);
    EXPECT_GE(humanLike, 0.9);
    EXPECT_LT(casual, humanLike - 0.05) << casual << " against " << humanLike;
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
