// The view into the world: a perspective camera on an object. It looks along its object's forward
// axis (+z with no rotation), y up and x to the right, as the whole game expects. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace platform {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    // Behind everything when no sky is active.
    glm::vec4 clearColor{0.53f, 0.71f, 0.88f, 1.0f};
    // Camera::main prefers cameras with this set.
    bool mainCamera = true;

    void Fields(FieldVisitor& v) override;

    // World to view space: the camera at the origin looking along +z.
    glm::mat4 ViewMatrix() const;
    // View space to clip space for a screen of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Screen pixels (top-left origin) of a world point, and its distance along the view axis in z;
    // z <= 0 means the point is behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;

    // The first active camera marked main, else the first active one, else null.
    static Camera* main(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
