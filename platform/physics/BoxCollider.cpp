#include "platform/physics/BoxCollider.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/physics/BulletConvert.hpp"

namespace platform {

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; small fragments need a margin smaller than themselves.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace platform
