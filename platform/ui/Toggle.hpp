// An on/off switch over a Button on the same object: each click flips it, moves its "knob" to the
// matching side and tints its graphic. Scene bindings run on each change (onTurnOn / onTurnOff), then
// the listeners code added, with the new state. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/content/Binding.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Listeners.hpp"

namespace platform {

class Toggle : public Component {
public:
    bool isOn = true;
    Ref<GameObject> knob;     // slides to +knobTravel / 2 when on, -knobTravel / 2 when off
    float knobTravel = 0.0f;  // canvas units
    glm::vec4 onColor{0.24f, 0.77f, 0.42f, 1.0f};
    glm::vec4 offColor{0.35f, 0.42f, 0.5f, 1.0f};
    std::vector<Binding> onTurnOn;
    std::vector<Binding> onTurnOff;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // Changes the state; on a change the bindings and listeners run.
    void SetIsOn(bool on);
    // Shows a state read from elsewhere (a saved setting) without telling anyone.
    void SetIsOnWithoutNotify(bool on);
    void Flip() { SetIsOn(!isOn); }

    // The listener stays while the returned subscription is held.
    Subscription AddListener(std::function<void(bool)> fn) { return listeners_.Add(std::move(fn)); }
    std::size_t listenerCount() const { return listeners_.size(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Refresh();
    void Notify();

    Listeners<void(bool)> listeners_;
    Subscription click_;  // the button's clicks, which flip it
};

}  // namespace platform
