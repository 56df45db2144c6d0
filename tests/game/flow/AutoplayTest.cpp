// The autoplay bot's time budget: each play of a level has its own, so replaying the last level
// (what the game does once every level is done) is not judged by the first play's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/Autoplay.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/DateTime.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The shipped level scene's last root.
constexpr int kLastLevel = 100;
const platform::DateTime kToday = platform::DateTime::Local(2024, 5, 1, 12);

struct BotRun {
    std::vector<app::LevelSummary> summaries;
    bool finished = false;
    int exitCode = 0;
};

// From a record at the last level, the bot plays until it has completed it twice or stops.
BotRun PlayLastLevelTwice(double levelTimeLimit) {
    testing_support::TempDir dir;
    game::UserData record = game::UserData::Fresh(kToday);
    record.level = kLastLevel;
    EXPECT_TRUE(game::SaveLoad::Save(record, dir.str()));
    platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
    engine.clock().Override([] { return kToday; });
    EXPECT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
    std::FILE* out = std::tmpfile();
    BotRun run;
    {
        app::Autoplay bot(engine, {.levelTimeLimit = levelTimeLimit, .out = out});
        for (int i = 0; i < 400 * 60 && bot.levelsCompleted() < 2 && !bot.finished(); ++i) {
            engine.Step(kDt);
            bot.AfterStep();
        }
        run = {bot.summaries(), bot.finished(), bot.exitCode()};
    }
    if (out) std::fclose(out);
    return run;
}

TEST(Autoplay, ReplayingTheLastLevelStartsANewTimeBudget) {
    const BotRun measured = PlayLastLevelTwice(1000);
    ASSERT_EQ(measured.summaries.size(), 2u);
    for (const auto& s : measured.summaries) {
        EXPECT_EQ(s.level, kLastLevel);
        EXPECT_EQ(s.result, "complete");
    }
    // Room for either play alone, not for both with the loading between them.
    const double longest = std::max(measured.summaries[0].seconds, measured.summaries[1].seconds);
    const BotRun tight = PlayLastLevelTwice(longest * 1.2 + 0.5);
    ASSERT_EQ(tight.summaries.size(), 2u);
    EXPECT_EQ(tight.summaries[1].result, "complete");
    EXPECT_EQ(tight.exitCode, 0);
}

}  // namespace
