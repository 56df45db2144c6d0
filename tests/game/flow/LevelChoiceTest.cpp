// Which level root is played for a player level, the last-level and replay flags, the one active
// root afterwards, the skin for the level, and replays paying nothing.
#include <gtest/gtest.h>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/TempDir.hpp"

using game::LevelManager;

namespace {

// There is no shared set-up: a test first calls Build with the number of level roots it needs,
// then PlayAtLevel, then InitLevelGP, which makes the choice under test.
struct LevelChoice : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    game::GameManager* hub = nullptr;
    game::UserDataManager* store = nullptr;
    LevelManager* levels = nullptr;
    std::vector<platform::GameObject*> roots;
    std::vector<std::string> log;

    // Makes a new engine and points the members at its objects, but appends to `roots`, so a
    // caller that builds again must clear that list first.
    void Build(int rootCount) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        auto* managers = engine->world().CreateScene("Start")->CreateRoot("Managers");
        hub = managers->AddComponent<game::GameManager>();
        store = managers->AddComponent<game::UserDataManager>();
        managers->AddComponent<testing_support::HubLog>()->log = &log;
        auto* level = engine->world().CreateScene("Level")->CreateRoot("LevelManager");
        levels = level->AddComponent<LevelManager>();
        for (int i = 0; i < rootCount; ++i) {
            auto* root = engine->world().CreateObject("Level" + std::to_string(i), level);
            auto* loader = root->AddComponent<game::LevelLoader>();
            // Environments repeat every three roots: root 2 asks for 2 and root 3 for 0 again.
            loader->useEnv = static_cast<game::EnvironmentKey>(i % 3);
            // Root 2 is the one with a forced skin; 0 leaves the choice to the player.
            loader->targetIDOverride = i == 2 ? 3 : 0;
            levels->levelRoots.emplace_back(loader);
            roots.push_back(root);
        }
        roots[0]->SetActive(true);  // whatever was on before, one root is on after
    }
    // Can only raise the level; it does nothing when the store is already at or past the one asked
    // for.
    void PlayAtLevel(int level) {
        while (store->PlayerLevel() < level) store->LevelUp();
    }
    // Gives the index when exactly one root is on. Otherwise the result is below any index and
    // tells the count: -100 for none, -102 for two.
    int ActiveRoot() const {
        int active = -1, count = 0;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->activeSelf()) {
                active = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? active : -100 - count;
    }
};

TEST_F(LevelChoice, RootAndFlagsForThePlayerLevel) {
    struct Case {
        int rootCount, playerLevel, root;
        bool last, replay;
    };
    // With 5 roots, levels 1 to 4 play the root of the same number and 4 is the last. Levels 5 and
    // 9 stay on root 4 as replays. With a single root, level 1 is already beyond the end, so root
    // 0 is a replay; this is the one case that plays root 0.
    const Case cases[] = {
        {5, 1, 1, false, false}, {5, 3, 3, false, false}, {5, 4, 4, true, false},
        {5, 5, 4, false, true},  {5, 9, 4, false, true},  {1, 1, 0, false, true},
    };
    for (const auto& c : cases) {
        roots.clear();
        Build(c.rootCount);
        PlayAtLevel(c.playerLevel);
        const bool returned = levels->InitLevelGP();
        EXPECT_EQ(ActiveRoot(), c.root) << "level " << c.playerLevel << " of " << c.rootCount;
        EXPECT_EQ(levels->LastLevel(), c.last) << c.playerLevel;
        EXPECT_EQ(levels->ReplayMaxLevel(), c.replay) << c.playerLevel;
        EXPECT_EQ(returned, c.replay) << c.playerLevel;
        // Ends this world before the next Build; assigning over it would construct the new engine
        // while the old one still existed.
        engine.reset();
    }
}

// InitLevelGP also starts the level, and the environment is announced before the start events.
// Level 2 picks root 2, whose skin 3 beats the player's 1; after one level-up root 3 has no
// override, so skin 1 returns.
TEST_F(LevelChoice, EnvironmentSkinAndStartAreAnnouncedInOrder) {
    Build(5);
    store->UpdateTargetID(1);
    PlayAtLevel(2);
    levels->InitLevelGP();
    EXPECT_EQ(log, (std::vector<std::string>{"OnLoadEnv(2)", "OnLevelAboutToStart", "OnShowObstacles(1)",
                                             "OnShowTarget(1)", "OnLevelStarted"}));
    EXPECT_EQ(hub->TargetIDForTheLevel, 3);  // root 2 forces skin 3
    log.clear();
    store->LevelUp();
    levels->InitLevelGP();
    EXPECT_EQ(hub->TargetIDForTheLevel, 1);  // root 3 uses the player's skin
}

TEST_F(LevelChoice, ReplayOfTheLastLevelPaysNothingAndSavesNothing) {
    Build(3);
    // Three roots end at index 2, so level 3 is a replay of root 2.
    PlayAtLevel(3);
    levels->InitLevelGP();
    ASSERT_TRUE(levels->ReplayMaxLevel());
    // Read after the level-ups, so whatever they did to the money does not affect the comparison.
    const int money = store->Money();
    hub->GemHit();
    hub->DestroyTarget();
    // Clears the gem and target events; the completion must still be announced, but with no score
    // update beside it.
    log.clear();
    hub->LevelComplete();
    EXPECT_EQ(log, (std::vector<std::string>{"OnLevelComplete"}));
    EXPECT_EQ(store->PlayerLevel(), 3);
    EXPECT_EQ(store->Money(), money);
    EXPECT_EQ(store->HighScore(), 0);
}

TEST_F(LevelChoice, EnablingAgainClearsTheFlags) {
    Build(2);
    PlayAtLevel(5);
    // Level 5 of 2 roots raises the replay flag; switching the component off and on must drop it
    // without another InitLevelGP.
    levels->InitLevelGP();
    ASSERT_TRUE(levels->ReplayMaxLevel());
    levels->SetEnabled(false);
    levels->SetEnabled(true);
    EXPECT_FALSE(levels->ReplayMaxLevel());
    EXPECT_FALSE(levels->LastLevel());
}

}  // namespace
