// The start-up chain on the shipped scenes, headless on a fixed step: the loading screen loads one
// fresh copy of the level scene, fills its bar, starts the level; a failed level's control loads
// a new copy in place of the played one; a completed level is on disk before the next one starts, and
// before a quit from its panel ends the run, however far the save writer lags.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingPanel.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

using Log = std::vector<std::string>;

namespace {

// At every level start, the player level that the save file holds at that moment.
class DiskAtLevelStart : public platform::Component {
public:
    std::string dataDir;
    std::vector<int> levels;

protected:
    void Connect(platform::Connections& links) override {
        game::Subscribe<&DiskAtLevelStart::LevelStarted>(links, game::GameManager::Instance()->OnLevelStarted,
                                                         this);
    }

private:
    void LevelStarted() {
        const auto r = game::SaveLoad::Load(dataDir, /*setAside=*/false);
        levels.push_back(r.data ? r.data->level : 0);
    }
};

constexpr float kDt = 1.0f / 60.0f;

struct StartupChain : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Log log;

    void SetUp() override {
        engine = testing_support::StartSceneWithLog(dir.str(), log);
        ASSERT_NE(engine, nullptr);
    }
    platform::World& world() { return engine->world(); }
    platform::GameObject* Find(const char* path) { return world().FindObject(path); }
    game::LoadingPanel* Panel() { return Find("/Canvas/LoadingPanel")->GetComponent<game::LoadingPanel>(); }
    std::string PanelText() {
        return Find("/Canvas/LoadingPanel/Text")->GetComponent<platform::TextLabel>()->text;
    }
    void Advance(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine->Step(kDt);
    }
    int LevelScenes() {
        int n = 0;
        for (int i = 0; i < world().sceneCount(); ++i)
            n += world().GetScene(i)->name() == "Scenes/LevelDesign_v2";
        return n;
    }
    // Steps until the loading screen has switched itself off; the number of seconds that took.
    float RunLoading() {
        float t = 0;
        while (Find("/Canvas/LoadingPanel")->activeSelf() && t < 10) {
            engine->Step(kDt);
            t += kDt;
        }
        return t;
    }
};

TEST_F(StartupChain, FirstStartLoadsOneCopyAndStartsTheLevel) {
    EXPECT_EQ(world().sceneCount(), 1);
    EXPECT_EQ(PanelText(), "0.00 %");
    engine->Step(kDt);
    EXPECT_EQ(LevelScenes(), 1);
    ASSERT_NE(game::LevelManager::Instance(), nullptr);
    // Half way through the bar's fill.
    const float half = Panel()->loadTime / 2;
    Advance(half);
    const float fill = Find("/Canvas/LoadingPanel/Bar")->transform().localScale().x;
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    EXPECT_NE(PanelText(), "0.00 %");
    EXPECT_TRUE(log.empty());

    const float took = RunLoading();
    EXPECT_NEAR(took, Panel()->loadTime - half, 3 * kDt);
    EXPECT_EQ(PanelText(), "0.00 %");  // reset when the panel hid
    ASSERT_GE(log.size(), 6u);
    const Log head(log.begin(), log.begin() + 6);
    // The log subscribed after the game screen, so the level start nested inside the done event's
    // dispatch is written before the log's own handler of that event runs.
    EXPECT_EQ(head, (Log{"OnLoadEnv(0)", "OnLevelAboutToStart", "OnShowObstacles(1)", "OnShowTarget(1)",
                         "OnLevelStarted", "OnLoadingScreenDone"}));
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 1);
    EXPECT_EQ(game::GameManager::Instance()->currentTargetID, 1);
}

TEST_F(StartupChain, FailedPanelControlSwapsInAFreshCopy) {
    RunLoading();
    platform::Ref<game::LevelManager> played(game::LevelManager::Instance());
    log.clear();
    game::GameManager::Instance()->LevelFailed();
    platform::GameObject* failed = Find("/Canvas/LevelFailed");
    EXPECT_TRUE(failed->activeSelf());

    Find("/Canvas/LevelFailed/RetryBtn")->GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(Find("/Canvas/LoadingPanel")->activeSelf());
    EXPECT_EQ(log.back(), "OnLoadingScreenBegan");
    EXPECT_EQ(world().sceneCount(), 2);  // the played copy leaves on a later frame
    engine->Step(kDt);
    EXPECT_FALSE(played.IsValid());
    EXPECT_EQ(LevelScenes(), 1);
    ASSERT_NE(game::LevelManager::Instance(), nullptr);
    EXPECT_NE(game::LevelManager::Instance(), played.Get());

    RunLoading();
    EXPECT_FALSE(failed->activeSelf());                         // hidden by the level start
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 1);  // same level again after a failure
}

TEST_F(StartupChain, CompletedLevelMovesOnToTheNextRoot) {
    RunLoading();
    auto* hub = game::GameManager::Instance();
    hub->LevelComplete();
    EXPECT_TRUE(Find("/Canvas/LevelComplete")->activeSelf());
    Find("/Canvas/LevelComplete/ContinueBtn")->GetComponent<platform::Button>()->Click();
    RunLoading();
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 2);
    EXPECT_EQ(LevelScenes(), 1);
}

// The writer held back as a slow disk would: the bar fills, but the next level starts only once the
// completed record is on disk, in the frame the writer finishes, never before.
TEST_F(StartupChain, TheNextLevelStartsOnlyWithTheCompletionOnDisk) {
    RL_SKIP_UNLESS(Thread);
    RunLoading();
    auto* disk =
        world().CreateObject("Disk", nullptr, &world().persistentScene())->AddComponent<DiskAtLevelStart>();
    disk->dataDir = dir.str();
    game::UserDataManager* store = game::UserDataManager::Instance();
    store->WaitForSaves();
    store->Writer()->Hold();
    game::GameManager::Instance()->LevelComplete();
    Find("/Canvas/LevelComplete/ContinueBtn")->GetComponent<platform::Button>()->Click();
    Advance(Panel()->loadTime - 0.25f);
    EXPECT_TRUE(Find("/Canvas/LoadingPanel")->activeSelf());
    EXPECT_EQ(game::SaveLoad::Load(dir.str(), false).data->level, 1) << "the held writer wrote";

    std::atomic<bool> released{false};
    std::thread slowDisk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        store->Writer()->Release();
    });
    const float took = RunLoading();
    slowDisk.join();
    EXPECT_TRUE(released);
    EXPECT_NEAR(took, 0.25f, 3 * kDt) << "the wait must not add frames: fixed-step runs stay the same";
    EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 2);
    EXPECT_EQ(disk->levels, (std::vector<int>{2})) << "level 2 started before its record was on disk";
}

// Quitting from the level-complete panel (the window closed, SIGTERM) ends the engine, which waits for
// the writer: the completion is in the file however late the writer was.
TEST_F(StartupChain, QuittingAtTheCompletePanelKeepsTheCompletion) {
    RunLoading();
    game::UserDataManager* store = game::UserDataManager::Instance();
    store->WaitForSaves();
    store->Writer()->Hold();
    game::GameManager::Instance()->LevelComplete();
    engine->Step(kDt);
    EXPECT_TRUE(Find("/Canvas/LevelComplete")->activeSelf());
    engine.reset();
    const auto saved = game::SaveLoad::Load(dir.str());
    ASSERT_TRUE(saved.data.has_value()) << saved.error;
    EXPECT_EQ(saved.data->level, 2);
}

// A copy of the shipped content whose level scene does not build: the start scene still runs its
// loading screen to the end, with nothing to play and nothing dereferenced that is not there.
TEST(StartupChainBrokenLevel, LoadingEndsWithoutALevelManager) {
    testing_support::TempDir data, content;
    std::filesystem::copy(RL_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    content.Write("Scenes/LevelDesign_v2.scene.json", R"({"objects": [{"name": "Levels", "scale": "big"}]})");
    platform::Engine engine(
        platform::EngineConfig{.headless = true, .dataDir = data.str(), .contentDir = content.str()});
    ASSERT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
    platform::GameObject* panel = engine.world().FindObject("/Canvas/LoadingPanel");
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 600 && panel->activeSelf(); ++i) engine.Step(kDt);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game::LevelManager::Instance(), nullptr);
    EXPECT_EQ(engine.world().sceneCount(), 1);
}

}  // namespace
