/*
 * Keeps an on/off state, its look and its observers in step. A button click goes through Flip to
 * SetIsOn, which updates the state and the visuals first and then runs the bindings and listeners.
 * SetIsOnWithoutNotify ends after the visuals.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace platform {

void Toggle::Fields(FieldVisitor& v) {
    v("isOn", isOn);
    v("knob", knob);
    v("knobTravel", knobTravel);
    v("onColor", onColor);
    v("offColor", offColor);
    v("onTurnOn", onTurnOn);
    v("onTurnOff", onTurnOff);
}

void Toggle::Validate(ContentErrors& out) const {
    ValidateBindings(onTurnOn, "onTurnOn", out);
    ValidateBindings(onTurnOff, "onTurnOff", out);
}

void Toggle::Awake() {
    // The button is the toggle's way of hearing clicks; without one only code can flip it.
    if (auto* button = gameObject().GetComponent<Button>()) {
        const Ref<Toggle> self(this);
        // Holding the subscription in click_ keeps the listener registered, and the callback tests
        // its Ref before calling into the toggle.
        click_ = button->AddListener([self] {
            if (self) self->Flip();
        });
    }
}

void Toggle::OnEnable() {
    Refresh();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again does nothing, so a listener that echoes the value back does
    // not start a loop.
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    Notify();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Refresh();
}

void Toggle::Refresh() {
    if (auto* graphic = gameObject().GetComponent<UiGraphic>()) graphic->color = isOn ? onColor : offColor;
    if (knob) {
        glm::vec3 p = knob->transform().localPosition();
        p.x = (isOn ? 0.5f : -0.5f) * knobTravel;
        knob->transform().SetLocalPosition(p);
    }
}

void Toggle::Notify() {
    // Copies, so a binding or listener may change the lists meanwhile.
    const std::vector<Binding> calls = isOn ? onTurnOn : onTurnOff;
    const auto listeners = listeners_.Snapshot();
    // Saved before the bindings run, so listeners get the value of this change even if a binding
    // flips the toggle again.
    const bool state = isOn;
    for (const Binding& b : calls) b.Invoke();
    for (const auto& fn : listeners)
        if (fn) fn(state);
}

}  // namespace platform
