// Brings its object back, at `speed` units per second, to the local position it had when it woke: a
// hitbox that projectiles knock about stays where the player is instead of drifting away hit by hit.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace game {

class ReturnToRest : public platform::Component {
public:
    float speed = 0.5f;

    void Fields(platform::FieldVisitor& v) override;
    void Update() override;

protected:
    void Awake() override;

private:
    glm::vec3 rest_{0.0f};
};

}  // namespace game
