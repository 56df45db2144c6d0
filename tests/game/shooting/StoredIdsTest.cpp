// A save record may hold any int as its weapon or skin id (another writer of the format may produce
// one the catalogue lacks): the game starts, plays with weapon 1 and the fallback skin, warns once, and
// leaves the rest of the player's progress as it was.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "tests/support/ListOf.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct StoredIds {
    int gunID;
    int targetID;
};

class OutsideTheCatalogue : public ::testing::TestWithParam<StoredIds> {};

TEST_P(OutsideTheCatalogue, StartsWithTheDefaultsAndKeepsTheRest) {
    testing_support::TempDir dir;
    game::UserData stored;
    stored.level = 2;  // a level that does not force a skin of its own
    stored.money = 77;
    stored.gunID = GetParam().gunID;
    stored.targetID = GetParam().targetID;
    stored.unlockedGunIDs = {1, 2};
    ASSERT_TRUE(game::SaveLoad::Save(stored, dir.str()));

    testing_support::LogCapture log;
    platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
    ASSERT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
    // Through the loading screen and into the level, where the equipped weapon is shown.
    for (int i = 0; i < 6 * 60; ++i) engine.Step(kDt);

    platform::World& w = engine.world();
    ASSERT_NE(w.FindObject("/Player/Weapons/Gun1"), nullptr);
    EXPECT_TRUE(w.FindObject("/Player/Weapons/Gun1")->activeSelf()) << "weapon 1 stands in";
    EXPECT_FALSE(w.FindObject("/Player/Weapons/Gun2")->activeSelf());
    EXPECT_TRUE(log.Contains("no weapon " + std::to_string(GetParam().gunID) + " in the catalogue"));
    const bool skinKnown = GetParam().targetID >= 1 && GetParam().targetID <= 9;
    int skinWarnings = 0;
    for (const std::string& line : log.Lines()) skinWarnings += line.find("skin") != std::string::npos;
    EXPECT_EQ(skinWarnings, skinKnown ? 0 : 1) << "one warning for the whole level, not one a station";
    const auto* hub = game::GameManager::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->TargetIDForTheLevel, skinKnown ? GetParam().targetID : 1);

    const auto* store = game::UserDataManager::In(w);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->PlayerLevel(), 2);
    EXPECT_EQ(store->Money(), 77);
    EXPECT_EQ(store->GunID(), GetParam().gunID) << "the stored id is not rewritten";
    EXPECT_EQ(store->TargetID(), GetParam().targetID);
    EXPECT_EQ(testing_support::ListOf(store->AvailableGunIDs()), (std::vector<std::int32_t>{1, 2}));
}

std::string Name(int v) {
    return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v);
}

INSTANTIATE_TEST_SUITE_P(Ids, OutsideTheCatalogue,
                         ::testing::Values(StoredIds{8, 1}, StoredIds{42, 10}, StoredIds{-5, -5},
                                           StoredIds{2147483647, 42}),
                         [](const ::testing::TestParamInfo<StoredIds>& info) {
                             return "gun" + Name(info.param.gunID) + "_skin" + Name(info.param.targetID);
                         });

// Levels start at 1: a stored level below that plays level 1 (root 1, not root 0) with one warning,
// and scores never take a negative level.
TEST(StoredLevel, BelowOnePlaysLevelOneAndKeepsTheRest) {
    for (const int level : {0, -3, INT32_MIN}) {
        testing_support::TempDir dir;
        game::UserData stored;
        stored.level = level;
        stored.money = 77;
        ASSERT_TRUE(game::SaveLoad::Save(stored, dir.str()));

        testing_support::LogCapture log;
        platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        ASSERT_NE(engine.world().LoadSceneNow("Scenes/Start"), nullptr);
        for (int i = 0; i < 6 * 60; ++i) engine.Step(kDt);

        const auto* store = game::UserDataManager::In(engine.world());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->PlayerLevel(), 1) << level;
        EXPECT_EQ(store->Money(), 77) << level;
        EXPECT_TRUE(log.Contains("stored level " + std::to_string(level) + " is below 1")) << level;
        ASSERT_NE(game::LevelManager::Instance(), nullptr);
        EXPECT_EQ(game::LevelManager::Instance()->levelToPlay, 1) << level;
    }
}

}  // namespace
