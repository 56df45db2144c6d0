// Rigid bodies: gravity, velocity, forces, kinematic following and write-back to their objects.
#include <gtest/gtest.h>

#include "platform/physics/BodyKind.hpp"
#include "tests/platform/physics/PhysicsScene.hpp"

namespace {

using namespace physics_test;

class RigidBodyTest : public ::testing::Test, protected PhysicsScene {};

struct FallCase {
    const char* label;
    glm::vec3 gravity;
    bool useGravity;
    float expectedDrop;  // after one second: g t^2 / 2
};

TEST_F(RigidBodyTest, FallsUnderGravityByTheExpectedDistance) {
    const FallCase cases[] = {
        {"default", {0, -9.81f, 0}, true, 4.905f},
        {"stronger", {0, -20.0f, 0}, true, 10.0f},
        {"switched off", {0, -9.81f, 0}, false, 0.0f},
    };
    for (const FallCase& c : cases) {
        // Each case gets its own scene, so neither the gravity nor the ball of one case reaches
        // the next.
        PhysicsScene s;
        s.physics().SetGravity(c.gravity);
        platform::RigidBody* ball = s.Ball("Ball", {0, 100, 0});
        ball->SetUseGravity(c.useGravity);
        s.Steps(60);
        // At the default gravity 60 steps give 1830 x 9.81 / 3600 = 4.987 against the exact 4.905.
        // The gap of 0.082 fits the 2 % margin of 0.098, and the small constant added to it leaves
        // room for rounding when the expected drop is 0.
        const float drop = 100.0f - ball->transform().position().y;
        // Semi-implicit Euler at 60 Hz falls a little further than the exact curve: n(n+1)/2 steps of g dt^2.
        EXPECT_NEAR(drop, c.expectedDrop, 0.02f * c.expectedDrop + 1e-4f) << c.label;
        // The speed has no such error: 60 steps of g / 60 add up to g, so the tolerance can be
        // tight.
        EXPECT_NEAR(ball->velocity().y, c.useGravity ? c.gravity.y : 0.0f, 1e-3f) << c.label;
    }
}

TEST_F(RigidBodyTest, LargeFramesAreSplitIntoTheSameSubSteps) {
    platform::RigidBody* a = Ball("A", {0, 50, 0});
    platform::RigidBody* b = Ball("B", {10, 50, 0});
    b->SetVelocity({1, 2, 0});
    a->SetVelocity({1, 2, 0});
    engine.Step(0.1f);  // six sub-steps of 1/60
    const glm::vec3 oneFrame = a->transform().position() - glm::vec3(0, 50, 0);
    // A second scene replays the same start with six separate frames. Displacements from the start
    // are compared, so both runs measure the same thing.
    PhysicsScene s;
    platform::RigidBody* c = s.Ball("C", {0, 50, 0});
    c->SetVelocity({1, 2, 0});
    s.Steps(6);
    const glm::vec3 sixFrames = c->transform().position() - glm::vec3(0, 50, 0);
    // Both runs should give x = 0.1 and y = 0.2 - 21 x 9.81 / 3600 = 0.143. A single undivided
    // step of 0.1 s would give y = 0.102, far outside the tolerance.
    EXPECT_NEAR(oneFrame.x, sixFrames.x, 1e-4f);
    EXPECT_NEAR(oneFrame.y, sixFrames.y, 1e-4f);
}

TEST_F(RigidBodyTest, VelocityForceAndImpulseMoveTheBody) {
    platform::RigidBody* ball = Ball("Ball", {0, 0, 0});
    // Without gravity, what changes the velocity here is what the test applies.
    ball->SetUseGravity(false);
    ball->SetMass(2.0f);
    ball->SetVelocity({1, 0, 0});
    Steps(60);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-3f);
    ball->AddImpulse({0, 4, 0});  // 4 / 2 kg = 2 m/s, at once
    // No step has run since the impulse, so the velocity must change within the call itself.
    EXPECT_NEAR(ball->velocity().y, 2.0f, 1e-4f);
    ball->AddForce({0, 0, 120});  // 60 m/s^2 for one step of 1/60 s
    // A force, unlike an impulse, acts over a step: 60 m/s^2 x 1/60 s adds 1 m/s. If it stayed for
    // the next step, the speed there would be 2.
    Steps(1);
    EXPECT_NEAR(ball->velocity().z, 1.0f, 1e-3f);
    Steps(1);
    EXPECT_NEAR(ball->velocity().z, 1.0f, 1e-3f) << "a force lasts one step";
}

TEST_F(RigidBodyTest, ExplosionImpulseFallsOffWithDistanceAndLifts) {
    struct Blast {
        glm::vec3 body;
        float upwards;
        glm::vec3 expectedVelocity;
    };
    const Blast blasts[] = {
        {{1, 0, 0}, 0.0f, {5, 0, 0}},              // half way to the radius: half the impulse
        {{0, 0, 0.5f}, 0.0f, {0, 0, 7.5f}},        // a quarter of the way
        {{3, 0, 0}, 0.0f, {0, 0, 0}},              // beyond the radius
        {{1, 0, 0}, 1.0f, {3.5355f, 3.5355f, 0}},  // centre moved down by 1: pushed out and up
    };
    for (const Blast& b : blasts) {
        PhysicsScene s;
        platform::RigidBody* ball = s.Ball("Ball", b.body);
        // The impulse is 10 x (1 - distance / 2), so distance 1 gives 5 and distance 0.5 gives
        // 7.5. Raising the push changes only its direction: from (0, -1, 0) to the body it is (1,
        // 1, 0) / sqrt(2), and 5 x 0.7071 = 3.5355. Taking the distance from the lowered centre
        // instead would give about 2.07.
        ball->AddExplosionForce(10.0f, {0, 0, 0}, 2.0f, b.upwards);
        // Read before any step, so gravity has not yet added to the velocity.
        const glm::vec3 v = ball->velocity();
        EXPECT_NEAR(v.x, b.expectedVelocity.x, 1e-3f);
        EXPECT_NEAR(v.y, b.expectedVelocity.y, 1e-3f);
        EXPECT_NEAR(v.z, b.expectedVelocity.z, 1e-3f);
    }
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    platform::RigidBody* paddle = Ball("Paddle", {-3, 0, 0}, 0.5f);
    paddle->SetKinematic(true);
    platform::RigidBody* ball = Ball("Ball", {0, 0, 0});
    ball->SetUseGravity(false);
    EXPECT_EQ(platform::KindOf(paddle->gameObject()), platform::BodyKind::Kinematic);
    EXPECT_EQ(platform::KindOf(ball->gameObject()), platform::BodyKind::Dynamic);
    for (int i = 0; i < 60; ++i) {
        // The paddle advances 0.1 per step, or 6 units a second, and ends at x = 2.9. It is placed
        // before each step so that the step sees the movement and can pass it on to the ball.
        paddle->transform().SetPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().y, 0.0f, 1e-6f) << "no gravity on a kinematic body";
    EXPECT_GT(ball->transform().position().x, 0.5f) << "the paddle pushed the ball along";
    EXPECT_GT(ball->velocity().x, 1.0f);
}

TEST_F(RigidBodyTest, WritesBackUnderAParentAndTakesTeleports) {
    platform::GameObject* holder = Object("Holder", {10, 0, 0});
    holder->transform().SetLocalScale({2, 2, 2});
    platform::RigidBody* ball = Ball("Ball", {10, 5, 0});
    // The ball keeps its local (10, 5, 0), which under this holder would be world (30, 10, 0). The
    // next line brings it back to world (10, 5, 0).
    ball->gameObject().SetParent(holder);
    ball->transform().SetLocalPosition({0, 2.5f, 0});
    Steps(30);
    const glm::vec3 p = ball->transform().position();
    // The simulated world position has to be converted to a local one when written back. Stored as
    // it is, x = 10 would come out as 10 + 2 x 10 = 30.
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_LT(p.y, 4.0f);
    // Code moves the object: the body continues from there, keeping its speed.
    const float speed = ball->velocity().y;
    ball->transform().SetPosition({0, 50, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
    // Gravity is added to the speed first and the new speed then moves the body, so the expected
    // height includes this step's gravity. A body that lost its speed on the teleport would be
    // about 0.08 higher.
    EXPECT_NEAR(ball->transform().position().y, 50.0f + (speed - 9.81f * kDt) * kDt, 1e-3f);
}

TEST_F(RigidBodyTest, BodyIgnoresCollidersItCarries) {
    platform::RigidBody* ball = Ball("Ball", {0, 10, 0});
    platform::GameObject* shield = Object("Shield", {0, 10, 0});
    // The box is 2 units wide and encloses the whole ball, so a contact between them would disturb
    // the fall at once.
    shield->AddComponent<platform::BoxCollider>(glm::vec3(2.0f));
    shield->SetParent(&ball->gameObject());
    // Parenting keeps the local place (0, 10, 0), which is 10 above the ball, so the shield is put
    // back on the ball's centre.
    shield->transform().SetLocalPosition({0, 0, 0});
    Steps(30);
    // Overlapping its own child from the start, yet it falls freely, with the child along.
    EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-5f);
    // Thirty steps are half a second, so this is the speed of an undisturbed fall.
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(shield->transform().position().y, ball->transform().position().y, 1e-4f);
}

TEST_F(RigidBodyTest, BodyLeavesWithItsComponentAndColliderStaysStatic) {
    platform::RigidBody* ball = Ball("Ball", {0, 10, 0});
    platform::Collider* sphere = ball->collider();
    ASSERT_NE(sphere, nullptr);
    // A collider attached to a body is counted with the body and not among the static ones.
    EXPECT_EQ(physics().bodyCount(), 1u);
    EXPECT_EQ(physics().staticCount(), 0u);
    // Disabling the body removes only the body. Its collider stays in the world, is counted as
    // static and no longer names a body.
    ball->SetEnabled(false);
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(physics().staticCount(), 1u);
    EXPECT_EQ(sphere->attachedRigidBody(), nullptr);
    Steps(30);
    // Exact equality is right here: no step ran while the body was enabled, so the height is still
    // the value it was given.
    EXPECT_EQ(ball->transform().position().y, 10.0f) << "static colliders do not fall";
    ball->SetEnabled(true);
    // Enabling must attach the same collider again, after which the ball falls.
    EXPECT_EQ(sphere->attachedRigidBody(), ball);
    Steps(30);
    EXPECT_LT(ball->transform().position().y, 10.0f);
}

}  // namespace
