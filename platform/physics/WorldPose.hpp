// World position, rotation and scale of an object in one walk up its parents: what physics reads each
// sync. Matches Transform's own position()/rotation()/lossyScale() without building matrices.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Transform;

struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

WorldPose PoseOf(const Transform& transform);

// True when two poses differ by more than float round-off of a write and read back through a parent.
bool Moved(const glm::vec3& a, const glm::vec3& b);
bool Turned(const glm::quat& a, const glm::quat& b);

}  // namespace platform
