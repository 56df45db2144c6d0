// A capsule collider along one local axis; `height` is end to end, caps included.
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    float radius = 0.5f;
    float height = 2.0f;
    Axis axis = Axis::Y;

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace platform
