// A sphere collider; the object's largest scale axis scales the radius.
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    explicit SphereCollider(float r = 0.5f) : radius(r) {}
    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace platform
