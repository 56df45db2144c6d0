// Switches its object off when it is created: for objects that scenes keep ready but hidden until
// something turns them on.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class DeactiveAtAwake : public platform::Component {
protected:
    void Awake() override;
};

}  // namespace game
