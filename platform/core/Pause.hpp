// Whether the game is paused and why: while paused the frame loop stops game time and no tap reaches the
// world, but the UI still takes clicks (a pause panel's Resume). The player's pause is begun by the window
// (focus loss) or a component (a pause menu) and ended by the player. A hold (a full-screen ad in front of
// the game) pauses too, but only its owner ends it: the frame loop ticks it with the real frame time while
// it lasts, and Esc goes to it. Listeners hear every change. One per engine, found through the world.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Listeners.hpp"
#include "platform/core/World.hpp"

namespace platform {

class Pause {
public:
    enum class Reason { None, Menu, FocusLost };

    // What a holder does while the game stands still behind it.
    struct Hold {
        // Every paused frame, with that frame's time (its own countdown goes on).
        std::function<void(float deltaTime)> tick = {};
        // The Esc key, instead of pausing or resuming the game underneath.
        std::function<void()> escape = {};
    };

    // The pause of the engine serving `world`; nullptr when it runs without one.
    static Pause* Of(const World& world) { return world.systems().Find<Pause>(); }

    bool paused() const { return reason_ != Reason::None || held_; }
    // Why the player's pause began; None when only a hold (or nothing) pauses.
    Reason reason() const { return reason_; }
    bool held() const { return held_; }

    // Pauses for `why`; a pause already in force keeps its first reason.
    void Begin(Reason why) {
        if (reason_ != Reason::None || why == Reason::None) return;
        Change([&] { reason_ = why; });
    }
    // Ends the player's pause; a hold stays until its owner lets go.
    void End() {
        if (reason_ == Reason::None) return;
        Change([&] { reason_ = Reason::None; });
    }

    // Holds the game until EndHold; a second hold replaces the first.
    void BeginHold(Hold hold) {
        hold_ = std::move(hold);
        if (!held_) Change([&] { held_ = true; });
    }
    void EndHold() {
        hold_ = {};
        if (held_) Change([&] { held_ = false; });
    }
    // The frame loop's call on every paused frame.
    void TickHold(float deltaTime) {
        if (held_ && hold_.tick) {
            const auto tick = hold_.tick;  // it may end the hold
            tick(deltaTime);
        }
    }
    // Esc: true when a hold took it.
    bool EscapeHold() {
        if (!held_) return false;
        if (hold_.escape) {
            const auto escape = hold_.escape;
            escape();
        }
        return true;
    }

    // `fn(paused)` after every change, while the subscription is held.
    Subscription AddListener(std::function<void(bool)> fn) { return listeners_.Add(std::move(fn)); }

private:
    template <class F>
    void Change(F&& change) {
        change();
        // A listener may add or remove listeners; call the ones present at the change.
        listeners_.Notify(paused());
    }

    Reason reason_ = Reason::None;
    bool held_ = false;
    Hold hold_;
    Listeners<void(bool)> listeners_;
};

}  // namespace platform
