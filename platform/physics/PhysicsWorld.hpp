// One physics world per engine, over a Bullet dynamics world: gravity, the frame's step (split into
// equal sub-steps), transform sync between objects and bodies, all-hits ray casts and trigger reports.
// Colliders and rigid bodies join and leave it themselves as they are enabled and disabled. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace platform {

class Collider;
class Hasher;
class RigidBody;
class World;
struct BulletWorld;

class PhysicsWorld {
public:
    static constexpr float kMaxSubStep = 1.0f / 60.0f;
    static constexpr int kMaxSubSteps = 8;
    // Seconds a fragment piece lies still before it sleeps (other bodies take Bullet's two seconds):
    // pieces settle in heaps and fade soon after, so they would otherwise simulate until they vanish.
    static constexpr float kFragmentRestTime = 0.5f;
    // Pieces of one fragment set push each other apart for this many seconds after the set is placed
    // (it breaks from there). After that, two of its pieces that are both faster than
    // kSiblingFlightSpeed (m/s) pass through each other; a slower one (landing, lying in a heap) touches
    // its set again. In flight they are already flying apart, so a player sees the same break, and a big
    // break no longer costs a contact test for every pair of its pieces while they fly.
    static constexpr double kSiblingContactTime = 0.25;
    static constexpr float kSiblingFlightSpeed = 1.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    // The physics serving `world`; nullptr when it runs without it (colliders then stay out of any world).
    static PhysicsWorld* Of(const World& world) { return world.systems().Find<PhysicsWorld>(); }
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    // Syncs moved transforms in, simulates `dt` seconds in equal sub-steps of at most kMaxSubStep
    // (at most kMaxSubSteps of them), writes bodies back to their objects and reports trigger changes.
    void Step(float dt);
    // Pushes transforms changed since the last step into the world (casts call this themselves).
    void SyncTransforms();
    // The object world whose change counter tells the sync that nothing moved; without one every sync
    // walks all colliders.
    void WatchTransforms(const World& world) { watched_ = &world; }

    // Every collider the ray meets within `length` of `origin` (triggers included, ignoreRaycast
    // colliders not), in no promised order. `direction` need not be unit length; zero gives no hits.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length);
    // The same, into a caller's vector (cleared first) so repeated casts reuse its storage.
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length,
                    std::vector<RaycastHit>& hits);

    // Seconds simulated since the world was made.
    double simulatedTime() const;
    // Every body's pose, motion and sleep state in the world's own order, as exact bits: the physics part
    // of a state hash, which names a divergence in the solver before it reaches an object's transform.
    void HashState(Hasher& h) const;

    std::size_t staticCount() const;
    std::size_t bodyCount() const;

private:
    friend class Collider;
    friend class RigidBody;

    // Insert/Erase join and leave the lists and the Bullet world; Link/Unlink only the Bullet world, so
    // a shape can be swapped while the lists (walked by the sync) stay as they are.
    void InsertStatic(Collider& c);
    void EraseStatic(Collider& c);
    void LinkStatic(Collider& c);
    void UnlinkStatic(Collider& c);
    void InsertBody(RigidBody& b);
    void EraseBody(RigidBody& b);
    void LinkBody(RigidBody& b);
    void UnlinkBody(RigidBody& b);
    // A fragment piece's body takes its set's number (and gives it back); other bodies carry none.
    void JoinSet(RigidBody& b);
    void LeaveSet(RigidBody& b);
    // The collider leaves for good: pending trigger pairs with it are dropped without an exit.
    void Forget(Collider& c);
    BulletWorld& bullet() { return *bullet_; }
    std::uint64_t NextColliderId() { return ++lastColliderId_; }

    void SyncStatics();
    void SyncBodies();
    void SimulateSubSteps(float dt);
    void WriteBackBodies();

    std::unique_ptr<BulletWorld> bullet_;
    const World* watched_ = nullptr;
    std::uint64_t syncedChanges_ = ~std::uint64_t{0};
    // Set when colliders or bodies join, leave or change shape: their poses need a sync.
    bool membershipChanged_ = true;
    std::uint64_t lastColliderId_ = 0;
};

}  // namespace platform
