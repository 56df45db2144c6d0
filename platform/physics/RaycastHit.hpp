// One hit of a ray cast. The pointers stay valid until the end of the frame (destroys are deferred).
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // From the ray's origin, in world units.
    float distance = 0.0f;
};

}  // namespace platform
