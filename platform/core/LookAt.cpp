/*
 * Builds rotations from three perpendicular unit axes and turns unit vectors about an axis across
 * them. LookAt reduces a point to a direction for LookAlong, which applies what LookRotation
 * returns, and HasLength screens caller input before it is normalized.
 */
#include "platform/core/LookAt.hpp"
#include "platform/core/PortableMath.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.hpp"

namespace platform {

namespace {

// Compared with a squared length, so vectors of about 1e-6 or shorter count as zero.
constexpr float kTiny = 1e-12f;

bool HasLength(const glm::vec3& v) {
    return glm::dot(v, v) > kTiny;
}

}  // namespace

std::optional<glm::quat> LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (!HasLength(direction)) return std::nullopt;
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 u = HasLength(up) ? glm::normalize(up) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Looking straight along up leaves no side: take another up.
    if (std::abs(glm::dot(f, u)) > 0.9999f)
        u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // The operand order matters: up +y and forward +z give right +x, so looking along +z yields
    // the identity.
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 trueUp = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, trueUp, f)));
}

bool LookAlong(Transform& t, const glm::vec3& direction, const glm::vec3& up) {
    const std::optional<glm::quat> q = LookRotation(direction, up);
    if (!q) return false;
    t.SetRotation(*q);
    return true;
}

bool LookAt(Transform& t, const glm::vec3& worldPoint, const glm::vec3& up) {
    return LookAlong(t, worldPoint - t.position(), up);
}

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians) {
    if (!HasLength(target)) return HasLength(current) ? glm::normalize(current) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 to = glm::normalize(target);
    if (!HasLength(current)) return to;
    const glm::vec3 from = glm::normalize(current);
    // Rounding can push the dot of two unit vectors just past 1, outside the arccosine's domain.
    const float angle = pm::Acos(glm::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians || angle < 1e-6f) return to;
    glm::vec3 axis = glm::cross(from, to);
    // Opposite directions: any axis across them will do.
    if (!HasLength(axis))
        axis = glm::cross(from, std::abs(from.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    // A negative limit turns by nothing rather than away from the target.
    return glm::normalize(pm::AngleAxis(std::max(maxRadians, 0.0f), glm::normalize(axis)) * from);
}

}  // namespace platform
