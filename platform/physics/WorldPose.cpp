#include "platform/physics/WorldPose.hpp"

#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

WorldPose PoseOf(const Transform& t) {
    WorldPose local{t.localPosition(), t.localRotation(), t.localScale()};
    const GameObject* parent = t.gameObject().parent();
    if (!parent) return local;
    const WorldPose up = PoseOf(parent->transform());
    // Same composition as the T * R * S world matrix: scale, rotate, then translate by the parent.
    return {up.position + up.rotation * (up.scale * local.position), up.rotation * local.rotation,
            up.scale * local.scale};
}

bool Moved(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    const float tolerance = 1e-5f * (1.0f + glm::max(glm::length(a), glm::length(b)));
    return d.x > tolerance || d.y > tolerance || d.z > tolerance;
}

bool Turned(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) < 1.0f - 1e-6f;
}

}  // namespace platform
