// Demolition kit: the explosion of a fragment set, on the set's root. It pushes every simulated piece
// under the root away from the root's position with RigidBody::AddExplosionForce.
#pragma once

#include "platform/core/Component.hpp"

namespace platform {

class FragmentExplosion : public Component {
public:
    // Impulse at the centre (falls to zero at `radius`), and the lift given by moving the centre down.
    float force = 8.0f;
    float radius = 2.0f;
    float upwardBias = 0.5f;

    void Fields(FieldVisitor& v) override;

    // With delay <= 0 the pieces are pushed now; a positive delay defers the push by that many seconds
    // of game time, so it never happens in the current step.
    void Explode(float delay);
    void ExplodeNow();
};

}  // namespace platform
