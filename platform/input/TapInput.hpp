// The world's tap input: every press that lands on no UI control runs this component's bindings (set in
// the scene: target object + operation, e.g. the player's "Fire") and then its code listeners.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/ActionList.hpp"
#include "platform/content/Binding.hpp"
#include "platform/core/Component.hpp"

namespace platform {

class TapInput : public Component {
public:
    std::vector<Binding> onTap;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // The listener stays while the returned subscription is held.
    Subscription AddListener(std::function<void()> fn) { return actions_.AddListener(std::move(fn)); }

    // One world tap: the bindings, then the listeners present when it began.
    void Tap();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ActionList actions_;
};

}  // namespace platform
