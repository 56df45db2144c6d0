/*
 * Asks the world's Input for four keys each frame and shifts the world position by speed times the
 * frame time; a world without an Input leaves the object where it is.
 */
#include "game/utility/WASDMovement.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"

namespace game {

void WASDMovement::Fields(platform::FieldVisitor& v) {
    v("speed", speed);
}

void WASDMovement::Update() {
    const platform::Input* input = platform::Input::Of(world());
    if (!input) return;
    const float step = speed * world().time().deltaTime;
    glm::vec3 p = transform().position();
    // Separate checks, so opposite keys cancel out.
    if (input->GetKey('w')) p.z += step;
    if (input->GetKey('s')) p.z -= step;
    if (input->GetKey('d')) p.x += step;
    if (input->GetKey('a')) p.x -= step;
    transform().SetPosition(p);
}

}  // namespace game
