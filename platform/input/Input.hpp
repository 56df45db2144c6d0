// Pointer presses and key states of one engine, routed once per frame by Dispatch. Events come from the
// window (PointerDown/Up/Move, Wheel, KeyDown/Up, screen pixels with a top-left origin) or from a script
// for headless runs (ScheduleTap, ScheduleKey* at game times). A press over a UI button or blocking rectangle
// goes to the press layer (the UI) and never to the world; any other press goes to the world's tap listeners
// (TapInput components and code listeners). An observer sees every event as it is routed (recordings);
// Post feeds events back in as if the window had sent them (replays). A tap key (Space on desktops) is a
// press at a fixed point through that same path, unless a key claim takes the key first. A gate may hold
// world taps back (a paused game). Main thread only.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Listeners.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"
#include "platform/input/PressLayer.hpp"
#include "platform/input/TapInput.hpp"

namespace platform {

struct ScheduledTap {
    float atTime = 0.0f;  // game time (World::time().time) from which the tap is due
    glm::vec2 position{0.0f};
};

class Input {
public:
    enum class Kind { PointerDown, PointerUp, KeyDown, KeyUp, Focus, PointerMove, Wheel };
    struct Event {
        Kind kind;
        glm::vec2 position{0.0f};
        int key = 0;
        float atTime = 0.0f;
        bool focused = true;  // Focus events: gained (true) or lost
        float amount = 0.0f;  // Wheel events: notches (at `position`)
    };

    // The input serving `world`; nullptr when it runs without one.
    static Input* Of(const World& world) { return world.systems().Find<Input>(); }

    // The layer that takes presses before the world (nullptr: every press goes to the world).
    void SetPressLayer(PressLayer* layer) { layer_ = layer; }
    // Asked before each world tap; false swallows it (nothing fires, the tap is not counted).
    void SetWorldGate(std::function<bool()> gate) { gate_ = std::move(gate); }
    // Where world taps land (window pixels); a press elsewhere, not taken by the UI, fires nothing but
    // still passes the gate (a click on the sky beside the play area resumes a pause). Unset: anywhere.
    void SetWorldArea(std::function<bool(glm::vec2)> inside) { worldArea_ = std::move(inside); }
    // Makes `key` press on its way down and release on its way up at `where()` (window pixels), exactly
    // as a pointer there would: over a control it clicks it, over a panel it is taken, else it taps.
    void SetTapKey(int key, std::function<glm::vec2()> where);
    // Told of each change of the window's focus as it is routed (so a replay repeats it).
    void SetFocusListener(std::function<void(bool focused)> fn) { focusListener_ = std::move(fn); }

    // --- events from the window -------------------------------------------------
    void PointerDown(glm::vec2 screenPos);
    void PointerUp(glm::vec2 screenPos);
    // The held pointer moved; drags read it through pointerPosition().
    void PointerMove(glm::vec2 screenPos);
    // Wheel notches turned with the pointer at `screenPos`, positive away from the user (towards the
    // top of a list).
    void Wheel(glm::vec2 screenPos, float notches);
    void KeyDown(int sdlKeycode);
    void KeyUp(int sdlKeycode);
    void FocusChanged(bool focused);
    // While muted the window's events are dropped (a replay plays only what was recorded).
    void MuteWindow(bool muted) { windowMuted_ = muted; }

    // --- recording and replay -----------------------------------------------------------
    // Called with every event Dispatch routes, in routing order (nullptr: none).
    void SetObserver(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }
    // Queues an event for the next Dispatch as if it came from the window, muted or not.
    void Post(const Event& e);

    // --- scripts for headless runs (a tap is a press and release at one point) -------
    void ScheduleTap(float atTime, glm::vec2 screenPos);
    void ScheduleTaps(std::span<const ScheduledTap> taps);
    void ScheduleKeyDown(float atTime, int key);
    void ScheduleKeyUp(float atTime, int key);

    // Routes this frame's events: scripted ones due by game time `now` first, then the window's, in the
    // order they came.
    void Dispatch(double now);

    // --- what components read -----------------------------------------------------
    // Held now; pressed this frame; released this frame. Keys are SDL keycodes ('w', SDLK_SPACE, ...).
    bool GetKey(int key) const { return held_.count(key) != 0; }
    bool GetKeyDown(int key) const { return pressed_.count(key) != 0; }
    bool GetKeyUp(int key) const { return released_.count(key) != 0; }
    bool pointerHeld() const { return pointerHeld_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    bool focused() const { return focused_; }
    // A press began this frame, at this point (window pixels, top-left origin).
    bool pointerPressed() const { return pointerPressed_; }
    glm::vec2 pressPosition() const { return pressPosition_; }
    // Wheel notches turned this frame, and where the pointer stood for the last of them.
    float wheelDelta() const { return wheel_; }
    glm::vec2 wheelPosition() const { return wheelPosition_; }
    // The press under way clicks nothing on release: a drag that moved a list is not a tap on a row.
    void CancelClick() { pressedControl_ = nullptr; }

    // Listeners stay while their subscription is held.
    // Called on every first press of a key, after the key states are updated (while paused too).
    Subscription AddKeyListener(std::function<void(int)> fn) { return keyListeners_.Add(std::move(fn)); }
    // Asked first on every first press of a key; true takes it: the tap key then presses nothing, on its
    // way down or up (a panel's default button pressed by Space instead).
    Subscription AddKeyClaim(std::function<bool(int)> fn) { return keyClaims_.Add(std::move(fn)); }

    // --- world taps ---------------------------------------------------------------------
    // Code listeners called for every press that no UI target took (after the TapInput components).
    Subscription AddTapListener(std::function<void()> fn) { return tapListeners_.Add(std::move(fn)); }
    // TapInput components sign in while enabled.
    void Register(TapInput& tap);
    void Unregister(TapInput& tap);
    // Presses the world received so far (for tests and the autoplay log).
    int worldTapCount() const { return worldTaps_; }

private:
    void Schedule(Event e);
    void Handle(const Event& e);
    void Press(glm::vec2 pos);
    void Release(glm::vec2 pos);
    void TapWorld(glm::vec2 pos);
    bool Claimed(int key);

    std::vector<Event> queue_;      // from the window, handled at the next Dispatch
    std::vector<Event> scheduled_;  // scripted, in due-time order
    std::set<int> held_, pressed_, released_;
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    glm::vec2 pointerPosition_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 wheelPosition_{0.0f};
    bool focused_ = true;
    bool windowMuted_ = false;
    std::function<void(const Event&)> observer_;
    PressLayer* layer_ = nullptr;
    // The control the current press began on: it clicks only when the release is over it too.
    Ref<Component> pressedControl_;
    std::vector<Ref<TapInput>> taps_;
    Listeners<void()> tapListeners_;
    Listeners<void(int)> keyListeners_;
    Listeners<bool(int)> keyClaims_;
    std::set<int> claimed_;  // held keys a claim took
    std::function<bool()> gate_;
    std::function<bool(glm::vec2)> worldArea_;
    std::function<void(bool)> focusListener_;
    int tapKey_ = 0;
    std::function<glm::vec2()> tapKeyPoint_;
    int worldTaps_ = 0;
};

}  // namespace platform
