// Whether the game is paused and why: while paused the frame loop stops game time and no tap reaches the
// world, but the UI still takes clicks (a pause panel's Resume). Set by the window (focus loss) and by
// components (a pause menu); listeners hear every change. One per engine, found through the world.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/World.hpp"

namespace platform {

class Pause {
public:
    enum class Reason { None, Menu, FocusLost };
    using ListenerId = int;

    // The pause of the engine serving `world`; nullptr when it runs without one.
    static Pause* Of(const World& world) { return world.systems().Find<Pause>(); }

    bool paused() const { return reason_ != Reason::None; }
    Reason reason() const { return reason_; }

    // Pauses for `why`; a pause already in force keeps its first reason.
    void Begin(Reason why) {
        if (paused() || why == Reason::None) return;
        reason_ = why;
        Notify();
    }
    void End() {
        if (!paused()) return;
        reason_ = Reason::None;
        Notify();
    }

    // `fn(paused)` after every change.
    ListenerId AddListener(std::function<void(bool)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }

private:
    struct Listener {
        ListenerId id;
        std::function<void(bool)> fn;
    };
    void Notify() {
        // A listener may add or remove listeners; call the ones present at the change.
        const std::vector<Listener> now = listeners_;
        const bool p = paused();
        for (const Listener& l : now)
            if (l.fn) l.fn(p);
    }

    Reason reason_ = Reason::None;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
