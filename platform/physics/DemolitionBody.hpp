// Demolition kit: the common face of its bodies (a fragment set's root and its pieces), which the game
// initialises, fades and asks for their kind without knowing which one it holds.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/BodyKind.hpp"

namespace platform {

class DemolitionBody : public Component {
public:
    virtual BodyKind kind() const = 0;
    // Makes the body simulated (for a root: every piece becomes a body of its own).
    virtual void Initialise() = 0;
    // Fades the body out over its designer times and then switches it off.
    virtual void StartFade() = 0;
};

}  // namespace platform
