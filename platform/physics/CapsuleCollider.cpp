#include "platform/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
    v.Enum("axis", axis, {"X", "Y", "Z"});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    const int a = static_cast<int>(axis);
    // The radius follows the larger of the two axes across the capsule, the height the one along it.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(std::abs(height) * scale[a] - 2.0f * r, 0.0f);
    switch (axis) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace platform
