// Whole levels on the shipped scenes, headless on a fixed step, played by the autoplay bot through the
// real input path (scripted taps into Input): level 1 to its complete panel with what completion
// pays and saves; a shot into an obstacle to the failed panel, and the retry that follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/RunFolder.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/targets/Obstacle.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct PlayLevel : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> log;
    std::FILE* out = nullptr;

    void SetUp() override {
        engine = testing_support::StartSceneWithLog(dir.str(), log);
        ASSERT_NE(engine, nullptr);
        out = std::tmpfile();
    }
    void TearDown() override {
        if (out) std::fclose(out);
    }
    platform::GameObject* Find(const char* path) { return engine->world().FindObject(path); }
    game::PlayerController* Player() { return Find("/Player")->GetComponent<game::PlayerController>(); }
    int Count(const char* event) { return static_cast<int>(std::count(log.begin(), log.end(), event)); }
    // Steps with the bot until `done` holds or `seconds` of game time have passed.
    template <class Done>
    bool Run(app::Autoplay& bot, Done done, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            engine->Step(kDt);
            bot.AfterStep();
            if (done()) return true;
        }
        return false;
    }
    void RunLoading() {
        for (float t = 0; Find("/Canvas/LoadingPanel")->activeSelf() && t < 10; t += kDt) engine->Step(kDt);
    }
};

TEST_F(PlayLevel, LevelOneThroughTheTapPathToTheCompletePanel) {
    app::Autoplay bot(*engine, {.out = out});
    ASSERT_TRUE(Run(
        bot, [&] { return Count("OnLevelComplete") > 0; }, 120))
        << "level 1 was not completed";
    ASSERT_EQ(bot.summaries().size(), 1u);
    const app::LevelSummary& s = bot.summaries().front();
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.result, "complete");
    // Every shot came from a tap the world received, none from a call around Input.
    EXPECT_EQ(s.shots, Count("OnPlayerFireBegan"));
    EXPECT_EQ(s.shots, engine->input().worldTapCount());
    EXPECT_EQ(Count("OnLevelFailed"), 0);
    EXPECT_TRUE(Find("/Canvas/LevelComplete")->activeSelf());
    auto* hub = game::GameManager::Instance();
    auto* store = game::UserDataManager::Instance();
    EXPECT_EQ(store->PlayerLevel(), 2);
    EXPECT_EQ(store->Money(), 5 + hub->gemCollected);
    store->WaitForSaves();
    const auto saved = game::SaveLoad::Load(dir.str());
    ASSERT_TRUE(saved.data.has_value());
    EXPECT_EQ(saved.data->level, 2);
    EXPECT_EQ(saved.data->money, store->Money());
    EXPECT_EQ(saved.data->highScore, hub->gameScore);
    // The bot's next tap is on the panel's button, which brings level 2.
    ASSERT_TRUE(Run(
        bot, [&] { return Count("OnLevelStarted") > 1; }, 10));
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 2);
    EXPECT_FALSE(Find("/Canvas/LevelComplete")->activeSelf());
}

TEST_F(PlayLevel, ShotIntoAnObstacleFailsAndRetryPlaysTheLevelAgain) {
    RunLoading();
    engine->Step(kDt);
    // An obstacle across the line of fire, right in front of the player.
    platform::GameObject* wall = engine->world().CreateObject(
        "Wall", game::LevelManager::Instance()->levelRoots[1]->gameObject().parent());
    wall->transform().SetPosition(Player()->RayOrigin() + glm::vec3(0, 0, 3));
    wall->AddComponent<platform::BoxCollider>();
    wall->AddComponent<game::Obstacle>();
    engine->Step(kDt);
    ASSERT_TRUE(Player()->PreviewShot().obstacle);
    const int moneyBefore = game::UserDataManager::Instance()->Money();
    engine->input().ScheduleTap(static_cast<float>(engine->world().time().time), {270, 520});
    engine->Step(kDt);
    EXPECT_EQ(Count("OnLevelFailed"), 1);
    EXPECT_TRUE(Find("/Canvas/LevelFailed")->activeSelf());
    EXPECT_TRUE(Find("/ShotEffects/ShotMissed")->activeSelf());
    EXPECT_EQ(game::UserDataManager::Instance()->Money(), moneyBefore);

    // Retry through its button; the fresh level copy has no wall, and the bot completes it.
    auto* retry = Find("/Canvas/LevelFailed/RetryBtn")->GetComponent<platform::RectTransform>();
    const glm::vec2 at = retry->ScreenRect().center();
    engine->input().ScheduleTap(static_cast<float>(engine->world().time().time),
                                {at.x, static_cast<float>(engine->screenHeight()) - at.y});
    log.clear();
    app::Autoplay bot(*engine, {.out = out});
    ASSERT_TRUE(Run(
        bot, [&] { return Count("OnLevelComplete") > 0; }, 120));
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 1);
    EXPECT_EQ(game::UserDataManager::Instance()->PlayerLevel(), 2);
}

// A level the bot cannot finish in time ends the run with a failure and a "timeout" line.
TEST_F(PlayLevel, LevelPastItsTimeLimitFailsTheRun) {
    app::Autoplay bot(*engine, {.allLevels = true, .levelTimeLimit = 1.0, .out = out});
    ASSERT_TRUE(Run(
        bot, [&] { return bot.finished(); }, 30));
    EXPECT_EQ(bot.exitCode(), 1);
    ASSERT_FALSE(bot.summaries().empty());
    EXPECT_EQ(bot.summaries().back().result, "timeout");
    EXPECT_EQ(bot.levelsCompleted(), 0);
}

// Playing every level must start from nothing: a directory that already holds progress is refused
// and left as it was; without one, a temporary directory is made and removed afterwards.
TEST(RunFolder, FreshDataRefusesExistingProgressAndCleansUpItsOwn) {
    testing_support::TempDir dir;
    const std::string save = dir.Write("data.dat", "progress");
    {
        const auto fresh = app::RunFolder::FreshData(dir.str());
        EXPECT_FALSE(fresh.ok());
        EXPECT_NE(fresh.error().find("save file"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(save));
    std::string made;
    {
        const auto fresh = app::RunFolder::FreshData("");
        ASSERT_TRUE(fresh.ok()) << fresh.error();
        made = fresh.path();
        EXPECT_TRUE(std::filesystem::is_directory(made));
        EXPECT_FALSE(std::filesystem::exists(made + "/data.dat"));
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    testing_support::TempDir empty;
    const auto given = app::RunFolder::FreshData(empty.str());
    EXPECT_TRUE(given.ok());
    EXPECT_EQ(given.path(), empty.str());
}

}  // namespace
