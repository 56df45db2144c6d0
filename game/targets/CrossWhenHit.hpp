// The hit marker: plays the transitions of its object every time a shot hits a target.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class TransitionSet;
}

namespace game {

class CrossWhenHit : public platform::Component {
public:
    platform::Ref<platform::TransitionSet> anim;  // on the same object, looked up once

    void StartAnimation();

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;
};

}  // namespace game
