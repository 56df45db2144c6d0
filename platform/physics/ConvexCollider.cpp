/*
 * Builds a Bullet convex hull from a list of object-local points, with the object's scale baked
 * into each point, and falls back to a tiny sphere when the list is empty.
 */
#include "platform/physics/ConvexCollider.hpp"

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BulletConvert.hpp"

namespace platform {

namespace {
// Bullet grows a hull by its margin; keep that well below the size of a fragment.
constexpr float kHullMargin = 0.005f;
}  // namespace

void ConvexCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("points", points);
}

std::unique_ptr<btCollisionShape> ConvexCollider::MakeShape(const glm::vec3& scale) const {
    if (points.empty()) {
        spdlog::warn(
            "PHYSICS: ConvexCollider on '{}' has no points; using a 1 cm sphere. Add points in the "
            "scene file.",
            gameObject().Path());
        return std::make_unique<btSphereShape>(0.01f);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounds update for each point, so recalcLocalAabb must run after the
    // loop or the hull is left with stale bounds.
    for (const glm::vec3& p : points) hull->addPoint(ToBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
}

}  // namespace platform
