// IdleAnimation: bobs, spins and pulses around the pose it was enabled in, and puts that pose back
// when switched off (a collected gem).
#include <gtest/gtest.h>

#include "platform/anim/IdleAnimation.hpp"
#include "tests/platform/anim/EngineFixture.hpp"

using platform::IdleAnimation;

namespace {

struct IdleAnimationTest : enginetest::EngineFixture {
    platform::GameObject* gem = Make("Gem");
    IdleAnimation* idle = nullptr;
    void SetUp() override {
        gem->transform().SetLocalPosition({1, 2, 3});
        gem->transform().SetLocalScale(glm::vec3(0.5f));
        idle = gem->AddComponent<IdleAnimation>();
        idle->bobHeight = 0.25f;
        idle->bobPeriod = 1.0f;
        idle->spin = {0, 90, 0};
        idle->pulse = 0.2f;
        idle->pulsePeriod = 1.0f;
    }
};

TEST_F(IdleAnimationTest, BobsSpinsAndPulsesAroundTheRestPose) {
    Run(0.25f);  // a quarter period: top of the bob, widest pulse, a quarter turn... of 90°/s
    const auto& t = gem->transform();
    EXPECT_NEAR(t.localPosition().y, 2.25f, 1e-4f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
    EXPECT_NEAR(t.localScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(t.localEulerAngles().y, 22.5f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(t.localPosition().y, 1.75f, 1e-4f);
}

TEST_F(IdleAnimationTest, SwitchingOffStopsItAndRestoresTheRestPose) {
    Run(0.3f);
    idle->SetEnabled(false);
    EXPECT_EQ(gem->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(gem->transform().localScale(), glm::vec3(0.5f));
    EXPECT_NEAR(gem->transform().localEulerAngles().y, 0.0f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(gem->transform().localPosition(), glm::vec3(1, 2, 3));
}

}  // namespace
