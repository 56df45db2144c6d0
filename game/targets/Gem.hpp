// A collectible gem on a shot's path: the fire ray calls Hit() after the target of the same shot has
// taken it. The gem object carries its hit volume, a pickup-sound transition set and, on itself or
// below, the idle animation of its visual.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class Gem : public platform::Component {
public:
    // Counts the gem, plays its pickup sound, stops its idle motion and switches the gem off.
    void Hit();
};

}  // namespace game
