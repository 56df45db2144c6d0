#include "platform/input/TapInput.hpp"

#include "platform/Engine.hpp"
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

TapInput::ListenerId TapInput::AddListener(std::function<void()> fn) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void TapInput::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void TapInput::Tap() {
    const std::vector<Binding> bindings = onTap;
    const std::vector<Listener> listeners = listeners_;
    for (const Binding& b : bindings) b.Invoke();
    for (const Listener& l : listeners)
        if (l.fn) l.fn();
}

void TapInput::OnEnable() {
    if (world().hasEngine()) engine().input().Register(*this);
}

void TapInput::OnDisable() {
    if (world().hasEngine()) engine().input().Unregister(*this);
}

}  // namespace platform
