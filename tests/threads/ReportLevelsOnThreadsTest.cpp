// The report's plays on worker threads, with plays made up from their fields (no engine): the figures
// are those of one thread playing the levels in order, whatever the number of threads, even when the
// levels played ahead of the money curve held a weapon it did not afford in the end; the levels come
// out in order, every profile's within a level. The tsan preset runs it under ThreadSanitizer.
#include "app/ReportLevels.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/ReportPage.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

constexpr int kLevels = 8;
constexpr int kRuns = 4;

// Weapons 2 to 4 on sale, a goal paying at 40 gems hit: the purchases come at levels the runs'
// gems decide.
app::ShopCatalogue Shop() {
    return {.startMoney = 0,
            .weapons = {{2, 6}, {3, 9}, {4, 15}},
            .skins = {{7, 40}},
            .goals = {{.key = game::AchievementKey::Gem, .goal = 40, .reward = 5}}};
}

// Attempts that follow from the play's fields alone. The first run of level 1 pays far more than the
// others, so a curve carried on from the others guesses the next weapons too late.
std::vector<app::LevelSummary> MadeUp(const app::ReportPlay& p) {
    if (p.profile == app::ReportPlay::kSurvey)
        return {{.level = p.level,
                 .result = "complete",
                 .station = 3,
                 .windows = {{.station = 1, .widest = 0.1 * p.weapon + 0.01 * p.level}}}};
    const int gems = p.level == 1 && p.run == 0 ? 40 : (p.level * 3 + p.weapon + p.run + p.profile) % 5;
    std::vector<app::LevelSummary> attempts;
    if ((p.level + p.run + p.weapon) % 3 == 0)
        attempts.push_back(
            {.level = p.level, .shots = 2, .seconds = 4, .result = "failed", .station = 2, .gems = 1});
    attempts.push_back({.level = p.level,
                        .shots = 5 + p.weapon,
                        .seconds = 10.0 + p.level,
                        .result = "complete",
                        .station = 3,
                        .gems = gems});
    return attempts;
}

struct Played {
    std::string csv;
    std::vector<std::pair<int, std::size_t>> order;  // (level, profile) as given out
    app::ReportWorkCount count;
    bool finished = false;
};

// With several threads the first run of level 1 waits until plays of later levels have ended, so
// those are played on a guess of the weapon, which that run then proves wrong.
Played Play(int jobs) {
    std::atomic<int> later{0};
    const app::PlayFunction play = [&](const app::ReportPlay& p) {
        if (jobs > 1 && p.level == 1 && p.run == 0 && p.profile == 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (later.load() < 2 * kRuns && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto attempts = MadeUp(p);
        if (p.level > 2) ++later;
        return attempts;
    };
    Played out;
    std::mutex order;
    const app::LevelDone done = [&](std::size_t profile, const app::LevelFigures& f) {
        const std::lock_guard<std::mutex> hold(order);
        out.order.emplace_back(f.level, profile);
    };
    app::BalanceReport report{.runs = kRuns,
                              .profiles = {{.profile = app::kCasual}, {.profile = app::kHumanLike}}};
    const app::ReportWork work{.levels = kLevels,
                               .runs = kRuns,
                               .jobs = jobs,
                               .shop = Shop(),
                               .bosses = std::vector<bool>(kLevels + 1, false)};
    out.finished = app::PlayLevels(work, play, done, report.profiles, &out.count);
    out.csv = app::ReportCsv(report);
    return out;
}

TEST(ReportLevels, ThreadsPlayingAheadOfTheMoneyCurveChangeNoFigure) {
    const Played one = Play(1);
    ASSERT_TRUE(one.finished);
    // One thread plays each level once it knows the weapon: no guess, nothing played twice.
    EXPECT_EQ(one.count.plays, one.count.needed);
    EXPECT_EQ(one.count.needed, kLevels * (2 * kRuns + 1));
    std::vector<std::pair<int, std::size_t>> inOrder;
    for (int level = 1; level <= kLevels; ++level)
        for (std::size_t k = 0; k < 2; ++k) inOrder.emplace_back(level, k);
    EXPECT_EQ(one.order, inOrder);
    // The fixture buys weapons on the way, so the guesses below have something to get wrong.
    EXPECT_NE(one.csv.find("\"weapon 3\""), std::string::npos) << one.csv;

    RL_SKIP_UNLESS(Thread);
    for (const int jobs : {2, 5, 12}) {
        SCOPED_TRACE(jobs);
        const Played many = Play(jobs);
        ASSERT_TRUE(many.finished);
        EXPECT_EQ(many.csv, one.csv);
        EXPECT_EQ(many.order, inOrder);
        EXPECT_GT(many.count.plays, many.count.needed) << "no level was played on a wrong guess";
    }
}

}  // namespace
