/*
 * Records the local position in Awake, then has Update step back to it in a straight line.
 */
#include "game/utility/ReturnToRest.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace game {

void ReturnToRest::Fields(platform::FieldVisitor& v) {
    v("speed", speed);
}

void ReturnToRest::Awake() {
    rest_ = transform().localPosition();
}

void ReturnToRest::Update() {
    const glm::vec3 away = rest_ - transform().localPosition();
    const float distance = glm::length(away);
    // Already there, and the division by distance below needs a nonzero value.
    if (distance == 0.0f) return;
    const float step = speed * world().time().deltaTime;
    // Landing on rest_ exactly avoids overshooting and swinging around it.
    transform().SetLocalPosition(step >= distance ? rest_
                                                  : transform().localPosition() + away * (step / distance));
}

}  // namespace game
