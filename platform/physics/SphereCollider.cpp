/*
 * Supplies the radius field and the Bullet sphere shape built from it.
 */
#include "platform/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 3, 2) becomes 1.5; radius zero becomes 1e-4.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, 1e-4f));
}

}  // namespace platform
