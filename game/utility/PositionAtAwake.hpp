// Puts its object at a fixed local position when it is created, whatever the scene placed it at.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace game {

class PositionAtAwake : public platform::Component {
public:
    glm::vec3 position{0.0f};

    void Fields(platform::FieldVisitor& v) override;

protected:
    void Awake() override;
};

}  // namespace game
