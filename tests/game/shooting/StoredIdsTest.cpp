// A save record may hold any int as its weapon or skin id (another writer of the format may produce
// one the catalogue lacks): the game starts, plays with weapon 1 and the fallback skin, warns once, and
// leaves the rest of the player's progress as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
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
    stored.level = 4;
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

    const auto* store = game::UserDataManager::In(w);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->PlayerLevel(), 4);
    EXPECT_EQ(store->Money(), 77);
    EXPECT_EQ(store->GunID(), GetParam().gunID) << "the stored id is not rewritten";
    EXPECT_EQ(store->AvailableGunIDs, (std::vector<std::int32_t>{1, 2}));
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

}  // namespace
