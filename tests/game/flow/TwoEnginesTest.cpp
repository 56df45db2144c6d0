// Two engines in one process, each with its own data directory, stepped in turn frame by frame through
// the real tap path: one completes levels 1 and 2, the other fails level 1 into an obstacle and
// completes it on the retry. Each keeps its own managers, events, services and save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/targets/Obstacle.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/AnalyticsServices.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/JsonLines.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One engine on its own data directory, with the event log and the bot that drive it.
struct Side {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> log;
    std::FILE* out = std::tmpfile();
    std::unique_ptr<app::Autoplay> bot;

    Side() {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        platform::World& w = engine->world();
        if (!w.LoadSceneNow("Scenes/Start")) return;
        w.CreateObject("Log", nullptr, &w.persistentScene())->AddComponent<testing_support::HubLog>()->log =
            &log;
    }
    ~Side() {
        bot.reset();
        engine.reset();
        if (out) std::fclose(out);
    }
    platform::World& world() { return engine->world(); }
    void Step() {
        engine->Step(kDt);
        if (bot) bot->AfterStep();
    }
    int Count(const char* event) const { return static_cast<int>(std::count(log.begin(), log.end(), event)); }
    platform::GameObject* Find(const char* path) { return world().FindObject(path); }
    void Tap(glm::vec2 windowPoint) {
        engine->input().ScheduleTap(static_cast<float>(world().time().time), windowPoint);
    }
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        for (const auto& line :
             testing_support::ReadJsonLines(platform::AnalyticsDir(dir.str()) + "/standard.jsonl"))
            names.push_back(line["event"]);
        return names;
    }
};

TEST(TwoEngines, EachPlaysItsOwnLevelsAndKeepsItsOwnProgress) {
    Side a, b;
    using game::GameManager;
    using game::UserDataManager;
    ASSERT_NE(GameManager::In(a.world()), nullptr);
    ASSERT_NE(GameManager::In(b.world()), nullptr);
    EXPECT_NE(GameManager::In(a.world()), GameManager::In(b.world()));
    // With both alive and neither running, a read that names no world finds nothing rather than either.
    EXPECT_EQ(GameManager::Instance(), nullptr);

    auto both = [&] {
        a.Step();
        b.Step();
    };
    a.bot = std::make_unique<app::Autoplay>(*a.engine, app::AutoplayOptions{.out = a.out});
    for (int f = 0; f < 600 && b.Find("/Canvas/LoadingPanel")->activeSelf(); ++f) both();
    both();

    // B: an obstacle across its line of fire, and a tap into it.
    {
        platform::World::Stepping inB(b.world());
        platform::GameObject* wall = b.world().CreateObject(
            "Wall", game::LevelManager::Instance()->levelRoots[1]->gameObject().parent());
        auto* player = b.Find("/Player")->GetComponent<game::PlayerController>();
        wall->transform().SetPosition(player->RayOrigin() + glm::vec3(0, 0, 3));
        wall->AddComponent<platform::BoxCollider>();
        wall->AddComponent<game::Obstacle>();
    }
    both();
    {
        platform::World::Stepping inB(b.world());
        ASSERT_TRUE(b.Find("/Player")->GetComponent<game::PlayerController>()->PreviewShot().obstacle);
    }
    b.Tap({270, 520});
    both();
    ASSERT_EQ(b.Count("OnLevelFailed"), 1);
    ASSERT_TRUE(b.Find("/Canvas/LevelFailed")->activeSelf());

    // B retries through the panel's button; its own bot plays the fresh copy and stops at completion.
    const glm::vec2 retry = b.Find("/Canvas/LevelFailed/RetryBtn")
                                ->GetComponent<platform::RectTransform>()
                                ->ScreenRect()
                                .center();
    b.Tap({retry.x, static_cast<float>(b.engine->screenHeight()) - retry.y});
    b.bot = std::make_unique<app::Autoplay>(*b.engine,
                                            app::AutoplayOptions{.stopAfterLevel = true, .out = b.out});
    for (int f = 0; f < 300 * 60 && !(a.Count("OnLevelComplete") >= 2 && b.bot->finished()); ++f) {
        both();
        // Every frame each world answers with its own camera.
        ASSERT_EQ(&platform::Camera::main(a.world())->world(), &a.world());
        ASSERT_EQ(&platform::Camera::main(b.world())->world(), &b.world());
    }
    ASSERT_EQ(a.Count("OnLevelComplete"), 2) << "A did not complete levels 1 and 2";
    ASSERT_TRUE(b.bot->finished()) << "B did not complete level 1 on the retry";

    // Each heard only its own events, and its services wrote only into its own directory.
    EXPECT_EQ(a.Count("OnLevelFailed"), 0);
    EXPECT_EQ(b.Count("OnLevelFailed"), 1);
    EXPECT_EQ(b.Count("OnLevelComplete"), 1);
    const auto aEvents = a.AnalyticsEvents();
    const auto bEvents = b.AnalyticsEvents();
    EXPECT_GT(std::count(aEvents.begin(), aEvents.end(), "level_start"), 0);
    EXPECT_EQ(std::count(aEvents.begin(), aEvents.end(), "level_fail"), 0);
    EXPECT_GT(std::count(bEvents.begin(), bEvents.end(), "level_start"), 0);
    EXPECT_EQ(std::count(bEvents.begin(), bEvents.end(), "level_fail"), 1);
    ASSERT_EQ(a.bot->summaries().size(), 2u);
    EXPECT_EQ(a.bot->summaries()[1].level, 2);
    ASSERT_EQ(b.bot->summaries().size(), 1u);
    EXPECT_EQ(b.bot->summaries()[0].level, 1);

    // Each save file holds its own engine's progress.
    UserDataManager* storeA = UserDataManager::In(a.world());
    UserDataManager* storeB = UserDataManager::In(b.world());
    EXPECT_EQ(storeA->PlayerLevel(), 3);
    EXPECT_EQ(storeB->PlayerLevel(), 2);
    // Saves are written off the frame: read the files once both writers have caught up.
    storeA->WaitForSaves();
    storeB->WaitForSaves();
    const auto savedA = game::SaveLoad::Load(a.dir.str());
    const auto savedB = game::SaveLoad::Load(b.dir.str());
    ASSERT_TRUE(savedA.data.has_value());
    ASSERT_TRUE(savedB.data.has_value());
    EXPECT_EQ(savedA.data->level, 3);
    EXPECT_EQ(savedB.data->level, 2);
    EXPECT_EQ(savedA.data->money, storeA->Money());
    EXPECT_EQ(savedB.data->money, storeB->Money());
}

}  // namespace
