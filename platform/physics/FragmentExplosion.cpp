/*
 * Pushes the rigid bodies below an object away from its position, either at once or after a delay.
 */
#include "platform/physics/FragmentExplosion.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

void FragmentExplosion::Fields(FieldVisitor& v) {
    v("force", force);
    v("radius", radius);
    v("upwardBias", upwardBias);
}

void FragmentExplosion::Explode(float delay) {
    if (delay > 0.0f)
        Invoke(delay, [this] { ExplodeNow(); });
    else
        ExplodeNow();
}

void FragmentExplosion::ExplodeNow() {
    // Read when the push happens, so a root moved during the delay explodes from its new place.
    const glm::vec3 centre = transform().position();
    for (RigidBody* rb : gameObject().GetComponentsInChildren<RigidBody>()) {
        if (&rb->gameObject() == &gameObject()) continue;
        rb->AddExplosionForce(force, centre, radius, upwardBias);
    }
}

}  // namespace platform
