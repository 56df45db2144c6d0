// Facing helpers over glm: the rotation that turns +z along a direction, turning a transform to look
// at a point, and turning one direction toward another by at most an angle. Degenerate input (a zero
// direction, or one along `up`) never gives NaN: the look is skipped or another up is used.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Transform;

// The rotation whose forward (+z) points along `direction` with its up as close to `up` as it can be;
// nullopt when `direction` has no length.
std::optional<glm::quat> LookRotation(const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

// Turns `t` (in world space) so its forward points at `worldPoint`; false, and no change, when the
// point is where the transform is.
bool LookAt(Transform& t, const glm::vec3& worldPoint, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// Turns `t` so its forward runs along `direction`; false, and no change, for a zero direction.
bool LookAlong(Transform& t, const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

// `current` turned toward `target` by at most `maxRadians`, as a unit vector; `current` (normalized)
// when `target` has no length, `target` (normalized) when `current` has none.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxRadians);

}  // namespace platform
