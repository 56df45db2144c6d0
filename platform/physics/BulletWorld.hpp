// The Bullet objects behind one PhysicsWorld, and the lists of what is in it. Internal to platform/physics.
#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/TriggerTracker.hpp"
#include "platform/physics/WorldPose.hpp"

namespace platform {

class Collider;
class RigidBody;

// Decides which broadphase pairs get a narrow-phase test: a simulated body against anything, or a trigger
// against anything; never two colliders of one object or of an object and its descendants, never static
// against static without a trigger, never two pieces of a fragment set in flight apart.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const double& time) : time_(time) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const double& time_;
};

// Bullet's dispatcher, carrying the world's simulated time to the near callback, and the list it gathers
// a pair's manifolds in (kept, so a step allocates none).
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const double& time)
        : btCollisionDispatcher(config), time(time) {}
    const double& time;
    btManifoldArray manifolds;
};

// Group and mask every object joins with; rays use the same so they meet everything in the world.
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

struct BulletWorld {
    BulletWorld();
    ~BulletWorld();

    // Seconds simulated; pieces of a fragment set stop touching each other a while after they were placed.
    double time = 0.0;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, time};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{time};
    TriggerTracker triggers;
    PoseCache poses;
    std::vector<Collider*> statics;
    std::vector<RigidBody*> bodies;
};

// The collider an object of the world stands for (null for a body without a collider).
Collider* ColliderOf(const btCollisionObject* object);

}  // namespace platform
