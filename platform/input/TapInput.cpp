/*
 * Signs the component in with its world's Input while enabled, so that world taps reach Tap and
 * run the bindings; in a world without an Input, enabling it has no effect.
 */
#include "platform/input/TapInput.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"

namespace platform {

void TapInput::Fields(FieldVisitor& v) {
    v("onTap", onTap);
}

void TapInput::Validate(ContentErrors& out) const {
    ValidateBindings(onTap, "onTap", out);
}

void TapInput::Tap() {
    actions_.Run(onTap);
}

void TapInput::OnEnable() {
    if (Input* input = Input::Of(world())) input->Register(*this);
}

void TapInput::OnDisable() {
    if (Input* input = Input::Of(world())) input->Unregister(*this);
}

}  // namespace platform
