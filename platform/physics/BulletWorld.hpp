// The Bullet objects behind one PhysicsWorld, and the lists of what is in it. Internal to platform/physics.
#pragma once

#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/TriggerTracker.hpp"
#include "platform/physics/WorldPose.hpp"

namespace platform {

class Collider;
class GameObject;
class RigidBody;

// Decides which broadphase pairs get a narrow-phase test: a simulated body against anything, or a trigger
// against anything; never two colliders of one object or of an object and its descendants, never static
// against static without a trigger, never two pieces of a fragment set in flight apart.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Bullet's dispatcher, with the list the near callback gathers a pair's manifolds in (kept, so a step
// allocates none).
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btManifoldArray manifolds;
};

// Numbers for the fragment sets with pieces in the world (a set is the parent object of its pieces), kept
// on each piece's collision object so the pair filters compare two numbers instead of walking parents.
class FragmentSets {
public:
    // The set's number (1 or more), counting one more piece of it in the world.
    int Join(const GameObject* set);
    // One piece of `set` left the world; its number goes with its last piece.
    void Leave(const GameObject* set);

private:
    struct Entry {
        int id;
        int pieces;
    };
    std::unordered_map<const GameObject*, Entry> sets_;
    int lastId_ = 0;
};

// What the pair filters read on a collision object, with no pointer to follow: the user index holds the
// fragment set number of a piece's body (0 for everything else), the second index whether that piece
// was placed more than PhysicsWorld::kSiblingContactTime ago (1) or not (0).
inline int FragmentSetOf(const btCollisionObject& o) {
    return o.getUserIndex();
}
inline bool PastSiblingContact(const btCollisionObject& o) {
    return o.getUserIndex2() > 0;
}

// Group and mask every object joins with; rays use the same so they meet everything in the world.
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

struct BulletWorld {
    BulletWorld();
    ~BulletWorld();

    // Seconds simulated; pieces of a fragment set stop touching each other a while after they were placed.
    double time = 0.0;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    TriggerTracker triggers;
    FragmentSets sets;
    PoseCache poses;
    std::vector<Collider*> statics;
    std::vector<RigidBody*> bodies;
};

// The collider an object of the world stands for (null for a body without a collider).
Collider* ColliderOf(const btCollisionObject* object);

}  // namespace platform
