// What one press runs (a button click, a world tap): the scene's bindings, then the listeners code
// added, each as they stood when the press began, so a binding or listener may change either list.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/Binding.hpp"
#include "platform/core/Listeners.hpp"

namespace platform {

class ActionList {
public:
    // The listener stays while the subscription is held.
    Subscription AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Run(const std::vector<Binding>& bindings) const {
        const std::vector<Binding> calls = bindings;
        const std::vector<std::function<void()>> listeners = listeners_.Snapshot();
        for (const Binding& b : calls) b.Invoke();
        for (const auto& fn : listeners)
            if (fn) fn();
    }

private:
    Listeners<void()> listeners_;
};

}  // namespace platform
