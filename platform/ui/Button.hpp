// A clickable control over its object's rectangle. A click runs the scene's bindings (onClick: target
// object + operation, checked when the scene loads), then the listeners code added. Input clicks it on
// release when the press began on it too; a press on any button, interactable or not, never reaches the
// world behind it.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/ActionList.hpp"
#include "platform/content/Binding.hpp"
#include "platform/core/Component.hpp"

namespace platform {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // The listener stays while the returned subscription is held.
    Subscription AddListener(std::function<void()> fn) { return actions_.AddListener(std::move(fn)); }
    // Drops every listener added by code; the scene's bindings stay.
    void RemoveAllListeners() { actions_.RemoveAllListeners(); }
    std::size_t listenerCount() const { return actions_.listenerCount(); }

    // Runs the bindings, then the listeners, in the order they were added. Listeners may add or remove
    // listeners meanwhile: the click runs the ones present when it began. Does not look at `interactable`.
    void Click();
    // Whether a press may click it now: interactable, enabled and on an active object.
    bool clickable() const { return interactable && isActiveAndEnabled(); }

private:
    ActionList actions_;
};

}  // namespace platform
