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

Button::ListenerId Button::AddListener(std::function<void()> fn) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::Click() {
    // Copies: a binding or listener may change this button's lists while the click runs.
    const std::vector<Binding> bindings = onClick;
    const std::vector<Listener> listeners = listeners_;
    for (const Binding& b : bindings) b.Invoke();
    for (const Listener& l : listeners)
        if (l.fn) l.fn();
}

}  // namespace platform
