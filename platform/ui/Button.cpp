/*
 * Exposes a button's fields to the visitor, checks its click bindings, and hands each click to the
 * action list.
 */
#include "platform/ui/Button.hpp"

#include <algorithm>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("onClick", onClick);
}

void Button::Validate(ContentErrors& out) const {
    ValidateBindings(onClick, "onClick", out);
}

void Button::Click() {
    actions_.Run(onClick);
}

}  // namespace platform
