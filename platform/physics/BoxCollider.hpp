// A box collider: `size` is the full edge lengths in the object's local space.
#pragma once

#include "platform/physics/Collider.hpp"

namespace platform {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    explicit BoxCollider(const glm::vec3& s = glm::vec3(1.0f)) : size(s) {}
    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace platform
