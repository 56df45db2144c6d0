// A list of code listeners (a button's clicks, world taps, keys, pause changes): Add hands back the
// Subscription that removes the listener again, and a call runs the listeners present when it began, in
// the order they were added, so a listener may add or remove listeners (its own too) meanwhile. The list
// exists from the first Add; links into a list that is gone are dropped. Used by its world's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Subscription.hpp"

namespace platform {

template <class Signature>
class Listeners;

template <class R, class... Args>
class Listeners<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    Subscription Add(Function fn) {
        if (!core_) core_ = std::make_shared<Core>();
        const std::uintptr_t id = core_->nextId++;
        core_->entries.push_back({id, std::move(fn)});
        return Subscription(core_, id, &Remove);
    }

    // The listeners as they stand now, for a call that must not see changes made before it gets to them.
    std::vector<Function> Snapshot() const {
        std::vector<Function> now;
        if (!core_) return now;
        now.reserve(core_->entries.size());
        for (const Entry& e : core_->entries) now.push_back(e.fn);
        return now;
    }
    // Calls every listener.
    void Notify(Args... args) const requires std::is_void_v<R> {
        if (!core_ || core_->entries.empty()) return;
        for (const Function& fn : Snapshot())
            if (fn) fn(args...);
    }
    // Asks each listener in turn; the first to answer true ends the call.
    bool AnyTakes(Args... args) const requires std::is_same_v<R, bool> {
        if (!core_ || core_->entries.empty()) return false;
        for (const Function& fn : Snapshot())
            if (fn && fn(args...)) return true;
        return false;
    }

    // Drops every listener; their subscriptions then undo nothing.
    void Clear() {
        if (core_) core_->entries.clear();
    }
    std::size_t size() const { return core_ ? core_->entries.size() : 0; }

private:
    struct Entry {
        std::uintptr_t id;
        Function fn;
    };
    struct Core {
        std::vector<Entry> entries;
        std::uintptr_t nextId = 1;
    };
    static void Remove(void* core, std::uintptr_t id) {
        std::erase_if(static_cast<Core*>(core)->entries, [id](const Entry& e) { return e.id == id; });
    }

    std::shared_ptr<Core> core_;
};

}  // namespace platform
