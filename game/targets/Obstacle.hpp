// Marks an object whose hit volume fails the level when a shot meets it. No fields, no behaviour: the
// station that owns it shows, restarts and freezes its designer tweens.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class Obstacle : public platform::Component {};

}  // namespace game
