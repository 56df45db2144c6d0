// Trigger volumes: both objects of a pair hear when it begins and ends touching.
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsScene.hpp"

namespace {

using namespace physics_test;
using Log = std::vector<std::string>;

class TriggerTest : public ::testing::Test, protected PhysicsScene {
protected:
    // The listeners share one log, so the expected lists check the order of calls across objects
    // as well as their number.
    Log log;
    // Adds a listener to the object and points it at the shared log. Call it before the steps
    // whose events are wanted. The component is returned so that a test can switch it off.
    TriggerLog* Listen(platform::GameObject& go) {
        auto* l = go.AddComponent<TriggerLog>();
        l->log = &log;
        return l;
    }
};

TEST_F(TriggerTest, BodyFallingThroughATriggerEntersAndExitsOnce) {
    // The zone spans y from -0.5 to 0.5 and the ball needs several steps to cross it. Each object
    // must still get a single enter and a single exit, with the zone told first.
    platform::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    platform::RigidBody* ball = Ball("Ball", {0, 2, 0});
    Listen(zone->gameObject());
    Listen(ball->gameObject());
    Steps(90);
    EXPECT_EQ(log, (Log{"Zone>enter>Ball", "Ball>enter>Zone", "Zone>exit>Ball", "Ball>exit>Zone"}));
    EXPECT_LT(ball->transform().position().y, -2.0f) << "a trigger stops nothing";
}

TEST_F(TriggerTest, CollidersMovedByTheirTransformsTrigger) {
    // Both static: obstacles and projectiles move by tweens, not by bodies.
    platform::BoxCollider* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    platform::BoxCollider* crate = Box("Crate", {5, 0, 0});
    Listen(zone->gameObject());
    Steps(2);
    EXPECT_TRUE(log.empty());
    // The crate now spans x from 0 to 1 and overlaps the zone's -0.5 to 0.5. Only the zone has a
    // listener, so one line is expected for the pair.
    crate->transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Log{"Zone>enter>Crate"}));
    Steps(5);
    EXPECT_EQ(log.size(), 1u) << "staying inside is no new enter";
    crate->transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Log{"Zone>enter>Crate", "Zone>exit>Crate"}));
}

TEST_F(TriggerTest, SolidPairsAndDisabledListenersHearNothing) {
    platform::BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    platform::RigidBody* ball = Ball("Ball", {0, 1, 0});
    // The ball does land on the ground, so this listener would record something if solid contacts
    // were reported.
    Listen(ground->gameObject());
    platform::BoxCollider* zone = Box("Zone", {3, 2, 0}, {1, 1, 1}, true);
    TriggerLog* muted = Listen(zone->gameObject());
    muted->SetEnabled(false);
    // The crate sits exactly in the zone, so the pair does touch, and the silence comes from the
    // disabled listener.
    Box("Crate", {3, 2, 0});
    Steps(60);
    EXPECT_TRUE(log.empty());
    // The ground's top is at y = 0, so the resting height of the centre is the ball's radius,
    // 0.25.
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f) << "the ball rests on the ground";
}

TEST_F(TriggerTest, ColliderSwitchedOffInsideLeavesSilentlyAndEntersAgainWhenBack) {
    platform::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    platform::BoxCollider* crate = Box("Crate", {0, 0, 0});
    Listen(zone->gameObject());
    Steps(1);
    ASSERT_EQ(log, (Log{"Zone>enter>Crate"}));
    // Switching off is not reported as an exit, so the log keeps its single line.
    crate->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(log.size(), 1u);
    // The crate has not moved, yet the pair counts as new because it ended when the collider left.
    // That gives a second enter with no exit between.
    crate->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"Zone>enter>Crate", "Zone>enter>Crate"}));
}

TEST_F(TriggerTest, ListenerMaySwitchTheOtherColliderOff) {
    platform::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    platform::BoxCollider* crate = Box("Crate", {0, 0, 0});
    Listen(zone->gameObject());
    TriggerLog* crateLog = Listen(crate->gameObject());
    // As a projectile does when it explodes on contact.
    struct Switcher : platform::Component, platform::TriggerListener {
        // Deactivates the other object while the pair is still being reported, so the step must
        // cope with a collider that leaves during its own callbacks.
        void OnTriggerEnter(platform::Collider& other) override { other.gameObject().SetActive(false); }
    };
    zone->gameObject().AddComponent<Switcher>();
    Steps(2);
    EXPECT_EQ(log, (Log{"Zone>enter>Crate"})) << "the crate left before it was told";
    // The crate's listener was never disabled itself; it is inactive because its object is.
    EXPECT_FALSE(crateLog->isActiveAndEnabled());
    // The crate and the zone share a centre, so a single hit shows that the crate has left the
    // physics world and the zone has stayed.
    EXPECT_TRUE(physics().RaycastAll({0, 0, -5}, {0, 0, 1}, 10).size() == 1u);
}

}  // namespace
