// The weapon's advance from station to station and the events around it, headless on a fixed step:
// station 1 at once, later stations after forwardDelay over forwardSpeed, the arrival event, the holder
// raised and lowered, and gunFireBlock shown and hidden.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/shooting/PlayerRig.hpp"

namespace {

using shooting_test::kDt;
using shooting_test::PlayerRig;

struct Advance : ::testing::Test {
    PlayerRig rig;
    int Arrivals() const {
        return static_cast<int>(std::count(rig.log.begin(), rig.log.end(), "OnPlayerOnPosition"));
    }
    glm::quat Holder() const { return rig.holder->transform().localRotation(); }
    static float Angle(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(glm::angle(glm::inverse(a) * b));
    }
};

TEST_F(Advance, StationOneIsReachedAtOnce) {
    rig.player->transform().SetPosition({0, 0, 30});
    rig.hub->LevelStart();  // calls station 1 without delay
    rig.engine->Step(kDt);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 1.0f);
    EXPECT_EQ(Arrivals(), 1);
    EXPECT_FALSE(rig.block->activeSelf());
}

TEST_F(Advance, LaterStationsWaitForwardDelayThenTakeForwardSpeed) {
    rig.hub->LevelStart();
    rig.engine->Step(kDt);
    rig.log.clear();
    rig.hub->CallNextTarget(false);  // station 2 called now
    rig.Advance(0.98f);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 1.0f);  // still waiting
    rig.Advance(0.75f);
    EXPECT_GT(rig.PlayerZ(), 2.0f);
    EXPECT_LT(rig.PlayerZ(), 9.0f);
    EXPECT_EQ(Arrivals(), 0);
    rig.Advance(0.73f);  // 2.46 s: just short of the end
    EXPECT_EQ(Arrivals(), 0);
    rig.Advance(0.1f);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 10.0f);  // 9 × (2 − 1) + 1
    EXPECT_EQ(Arrivals(), 1);
    rig.hub->CallNextTarget(false);
    rig.Advance(2.6f);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 19.0f);
    EXPECT_EQ(Arrivals(), 2);
}

TEST_F(Advance, TheAdvanceFollowsTheScenesTimingAndLeavesXAndYAlone) {
    rig.player->forwardDelay = 0.2f;
    rig.player->forwardSpeed = 0.5f;
    rig.player->transform().SetPosition({0.5f, 1.5f, 1.0f});
    rig.hub->currentTargetID = 3;
    rig.hub->CallNextTarget(false);  // station 4
    rig.Advance(0.75f);
    EXPECT_EQ(rig.player->transform().position(), glm::vec3(0.5f, 1.5f, 28.0f));
    EXPECT_EQ(Arrivals(), 1);
}

TEST_F(Advance, DestroyedTargetBlocksFireAndTiltsTheHolderAfterHalfASecond) {
    rig.hub->LevelStart();
    rig.Advance(0.5f);
    ASSERT_FALSE(rig.block->activeSelf());
    rig.hub->DestroyTarget();
    EXPECT_TRUE(rig.block->activeSelf());
    rig.Advance(0.45f);
    EXPECT_LT(Angle(Holder(), glm::quat(1, 0, 0, 0)), 0.01f);  // the tilt waits 0.5 s
    rig.Advance(0.4f);
    EXPECT_LT(Angle(Holder(), platform::Transform::EulerToQuat({10, -3, 0})), 0.01f);
    // Arriving at the next station raises the holder again over 0.3 s and hides the block.
    rig.hub->PlayerOnPosition(rig.hub->currentTargetID);
    EXPECT_FALSE(rig.block->activeSelf());
    rig.Advance(0.35f);
    EXPECT_LT(Angle(Holder(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(Advance, TheLockIsNotTouchedByTheBlock) {
    rig.hub->LevelStart();
    rig.Advance(0.1f);
    rig.hub->DestroyTarget();
    EXPECT_TRUE(rig.player->readyToFire);
    rig.hub->PlayerOnPosition(rig.hub->currentTargetID);
    EXPECT_TRUE(rig.player->readyToFire);
}

TEST_F(Advance, DisabledPlayerHearsNoEvents) {
    rig.hub->LevelStart();
    rig.Advance(0.1f);
    rig.player->SetEnabled(false);
    rig.hub->CallNextTarget(false);
    rig.hub->DestroyTarget();
    rig.Advance(3.0f);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 1.0f);
    EXPECT_FALSE(rig.block->activeSelf());
    rig.player->SetEnabled(true);
    rig.hub->CallNextTarget(false);
    rig.Advance(2.6f);
    EXPECT_FLOAT_EQ(rig.PlayerZ(), 19.0f);
}

TEST_F(Advance, CreationPutsThePlayerAtTheStartAndSwitchesTheEffectsOff) {
    for (auto* fx : {rig.muzzle, rig.smoke, rig.hitFX, rig.missFX})
        EXPECT_FALSE(fx->activeSelf()) << fx->name();
    EXPECT_EQ(rig.player->transform().position(), glm::vec3(0, 0, 1));
}

}  // namespace
