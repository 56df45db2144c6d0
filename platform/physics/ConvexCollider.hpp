// A convex hull collider around `points` (object-local). With no points it is a tiny sphere and a
// warning, so a bad file never leaves an object without a shape.
#pragma once

#include <vector>

#include "platform/physics/Collider.hpp"

namespace platform {

class ConvexCollider : public Collider {
public:
    std::vector<glm::vec3> points;

    void Fields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
};

}  // namespace platform
