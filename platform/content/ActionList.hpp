// What one press runs (a button click, a world tap): the scene's bindings, then the listeners code
// added, each as they stood when the press began, so a binding or listener may change either list.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/Binding.hpp"

namespace platform {

class ActionList {
public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void()> fn) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Run(const std::vector<Binding>& bindings) const {
        const std::vector<Binding> calls = bindings;
        const std::vector<Listener> listeners = listeners_;
        for (const Binding& b : calls) b.Invoke();
        for (const Listener& l : listeners)
            if (l.fn) l.fn();
    }

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
