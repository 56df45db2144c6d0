// One shot and what it meets, headless through the frame loop: the firing table, the lock and its
// reopening, the effects, and that taps reach Fire only where no UI control lies.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/shooting/PlayerRig.hpp"

namespace {

using shooting_test::kDt;
using shooting_test::PlayerRig;
using Log = std::vector<std::string>;

enum class Put { Obstacle, Target, Gem };
struct Thing {
    Put kind;
    float z;
};

struct ShotCase {
    const char* name;
    std::vector<Thing> track;
    bool failed;
    float lifeAfter;  // of the target at station 1 (life 3, power 1), when there is one
    int gems;         // collected by the shot
    bool hitEffect;   // shotHitFX placed
    bool missEffect;  // shotMissedFX placed
    float effectZ;    // where the placed effect stands
};

// The player stands at z = 1, so the ray reaches z = 12.25. Boxes are one unit deep: a box at z is
// met at z - 0.5, and the effect stands 0.1 nearer.
const ShotCase kShots[] = {
    {"ObstacleOnly", {{Put::Obstacle, 5}}, true, 3, 0, false, true, 4.4f},
    {"TargetOnly", {{Put::Target, 9}}, false, 2, 0, true, false, 8.4f},
    {"TargetAndGem", {{Put::Gem, 6}, {Put::Target, 9}}, false, 2, 1, true, false, 0},
    {"ObstacleAndGem", {{Put::Gem, 4}, {Put::Obstacle, 6}}, true, 3, 0, false, true, 0},
    // The obstacle fails the shot even when it stands behind the target.
    {"TargetBeforeObstacle", {{Put::Target, 9}, {Put::Obstacle, 11}}, true, 3, 0, false, true, 0},
    {"TwoGemsAndTarget", {{Put::Gem, 4}, {Put::Gem, 6}, {Put::Target, 9}}, false, 2, 1, true, false, 0},
    {"GemWithoutTarget", {{Put::Gem, 4}}, false, 3, 0, false, false, 0},
    {"Nothing", {}, false, 3, 0, false, false, 0},
    // Station 2 stands at 18, far beyond the reach of 11.25 from the camera.
    {"RayShorterThanTheNextStation", {{Put::Obstacle, 13}, {Put::Gem, 12.9f}}, false, 3, 0, false, false, 0},
};

class FiringTable : public ::testing::TestWithParam<ShotCase> {
protected:
    PlayerRig rig;
};

TEST_P(FiringTable, ResolvesTheShot) {
    const ShotCase& c = GetParam();
    game::Target* target = nullptr;
    int n = 0;
    for (const Thing& t : c.track) {
        const std::string name = "Thing" + std::to_string(n++);
        if (t.kind == Put::Obstacle) rig.Place<game::Obstacle>(name.c_str(), t.z);
        if (t.kind == Put::Gem) rig.Place<game::Gem>(name.c_str(), t.z);
        if (t.kind == Put::Target) target = rig.Station(1, 3.0f);
    }
    rig.hub->currentTargetID = 1;
    rig.Advance(kDt);  // the colliders join the physics world
    rig.log.clear();

    rig.player->Fire();
    EXPECT_EQ(rig.log.front(), "OnPlayerFireBegan");
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "OnLevelFailed"), c.failed ? 1 : 0);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "OnHitTarget"), target && !c.failed ? 1 : 0);
    EXPECT_EQ(rig.hub->gemCollected, c.gems);
    if (target) {
        EXPECT_FLOAT_EQ(target->curLifeValue, c.lifeAfter);
    }
    EXPECT_EQ(rig.hitFX->activeSelf(), c.hitEffect);
    EXPECT_EQ(rig.missFX->activeSelf(), c.missEffect);
    if (c.effectZ != 0) {
        platform::GameObject* fx = c.hitEffect ? rig.hitFX : rig.missFX;
        EXPECT_NEAR(fx->transform().position().z, c.effectZ, 1e-3f);
        EXPECT_NEAR(fx->transform().position().x, 0.0f, 1e-3f);
    }
    // Every shot that got past the lock shows the muzzle effects and closes the lock.
    EXPECT_TRUE(rig.muzzle->activeSelf());
    EXPECT_TRUE(rig.smoke->activeSelf());
    EXPECT_FALSE(rig.player->readyToFire);
}

INSTANTIATE_TEST_SUITE_P(Shots, FiringTable, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

struct Firing : ::testing::Test {
    PlayerRig rig;
    void Ready() {
        rig.hub->currentTargetID = 1;
        rig.Advance(kDt);
        rig.log.clear();
    }
};

TEST_F(Firing, TargetThenHitMarkerThenGemInThisOrder) {
    rig.Place<game::Gem>("Gem", 5);
    rig.Station(1, 1.0f, /*final=*/false);
    Ready();
    rig.player->Fire();
    // The lethal hit raises its events (score, destroy) before the hit marker and the gem.
    EXPECT_EQ(rig.log, (Log{"OnPlayerFireBegan", "OnShotFirstTarget", "OnGameScoreUpdated", "OnDestroyTarget",
                            "OnHitTarget", "OnGemHit"}));
    EXPECT_EQ(rig.hub->currentTargetID, 2);
}

TEST_F(Firing, ClosedLockIgnoresTheShotEntirely) {
    game::Target* target = rig.Station(1, 5.0f);
    Ready();
    rig.player->Fire();
    rig.muzzle->SetActive(false);
    rig.hitFX->SetActive(false);
    rig.log.clear();
    rig.player->Fire();
    EXPECT_TRUE(rig.log.empty());
    EXPECT_FLOAT_EQ(target->curLifeValue, 4.0f);
    EXPECT_FALSE(rig.muzzle->activeSelf());
    EXPECT_FALSE(rig.hitFX->activeSelf());
}

struct LockCase {
    float interval;
    int lockedFrames;  // frames after the shot during which Fire is still ignored
};

class LockReopens : public Firing, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockReopens, AfterFireInterval) {
    rig.player->fireInterval = GetParam().interval;
    Ready();
    rig.player->Fire();
    for (int f = 0; f < GetParam().lockedFrames; ++f) {
        EXPECT_FALSE(rig.player->readyToFire) << "frame " << f;
        rig.engine->Step(kDt);
    }
    rig.engine->Step(kDt);
    EXPECT_TRUE(rig.player->readyToFire);
    rig.log.clear();
    rig.player->Fire();
    EXPECT_EQ(rig.log.front(), "OnPlayerFireBegan");
}

// 0 reopens with the next frame; 0.25 s at 60 fps takes 15 frames.
INSTANTIATE_TEST_SUITE_P(Intervals, LockReopens, ::testing::Values(LockCase{0.0f, 0}, LockCase{0.25f, 14}));

TEST_F(Firing, AnimatorGetsFireAndTakeOutTriggers) {
    rig.store->AddAvailableGunID(2);
    rig.store->UpdateGunID(2);
    rig.hub->LoadingScreenDone();
    platform::Animator* arm = rig.player->armAnimationController.Get();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(&arm->gameObject(), rig.GameModel(2)->Find("Arm"));
    EXPECT_TRUE(arm->IsTriggerSet("TakeOut"));
    EXPECT_FLOAT_EQ(rig.player->firePower, 2.5f);
    Ready();
    rig.player->Fire();
    EXPECT_TRUE(arm->IsTriggerSet("Fire"));
}

TEST_F(Firing, EquippingInTheShopDrawsTheWeaponAndTheNextShotUsesItsPower) {
    rig.hub->LoadingScreenDone();
    EXPECT_FLOAT_EQ(rig.player->firePower, 1.0f);
    game::Target* target = rig.Station(1, 10.0f);
    rig.store->AddAvailableGunID(3);
    rig.weapons->ShowMenuModel(3);
    rig.ActionButton()->Click();  // "Use"
    EXPECT_TRUE(rig.GameModel(3)->activeSelf());
    EXPECT_FALSE(rig.GameModel(1)->activeSelf());
    EXPECT_FLOAT_EQ(rig.player->firePower, 4.0f);
    Ready();
    rig.player->Fire();
    EXPECT_FLOAT_EQ(target->curLifeValue, 6.0f);
}

// The ray starts at the main camera and runs along world +z whichever way the camera looks.
TEST_F(Firing, TheRayStartsAtTheCameraAndRunsDownTheTrack) {
    rig.Place<game::Obstacle>("Aside", 5.0f, 2.0f);
    Ready();
    rig.player->Fire();
    EXPECT_TRUE(rig.log.empty() || rig.log.back() != "OnLevelFailed");  // off the line of a centred camera
    rig.camera->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    rig.camera->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    rig.Advance(0.3f);
    rig.log.clear();
    rig.player->Fire();
    EXPECT_EQ(rig.log.back(), "OnLevelFailed");
    EXPECT_NEAR(rig.missFX->transform().position().x, 2.0f, 1e-3f);
}

TEST_F(Firing, TapsReachFireOnlyOffTheControls) {
    rig.Station(1, 5.0f);
    rig.block->SetActive(false);
    rig.player->fireInterval = 0.0f;
    Ready();
    const glm::vec2 middle{270, 480};
    rig.engine->input().ScheduleTap(rig.world().time().time, middle);
    rig.engine->Step(kDt);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "OnPlayerFireBegan"), 1);
    // gunFireBlock shown: the same tap lands on it and never fires.
    rig.block->SetActive(true);
    rig.engine->input().ScheduleTap(rig.world().time().time, middle);
    rig.engine->Step(kDt);
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "OnPlayerFireBegan"), 1);
}

}  // namespace
