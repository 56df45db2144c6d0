// PhysicsWorld's ray casts: Bullet's all-hits callback, with hits written straight into the caller's list.
#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace platform {

namespace {

// Every hit of the ray, skipping colliders that ask rays to pass through them.
class AllHits : public btCollisionWorld::AllHitsRayResultCallback {
public:
    AllHits(const btVector3& from, const btVector3& to, float length, std::vector<RaycastHit>& hits)
        : AllHitsRayResultCallback(from, to), length_(length), hits_(hits) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && !c->ignoreRaycast;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(result.m_collisionObject);
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const float f = result.m_hitFraction;
        hits_.push_back({c, &c->gameObject(), ToGlm(m_rayFromWorld.lerp(m_rayToWorld, f)),
                         glm::normalize(ToGlm(normal)), f * length_});
        // Keep the whole ray: every hit is wanted, not only the nearest.
        return m_closestHitFraction;
    }

private:
    float length_;
    std::vector<RaycastHit>& hits_;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float length) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, length, hits);
    return hits;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0.0f) || !(length > 0.0f)) return;
    // Objects moved by tweens or code since the last step are where the caller sees them.
    SyncTransforms();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (length / dirLength));
    AllHits callback(from, to, length, hits);
    bullet_->world.rayTest(from, to, callback);
}

}  // namespace platform
