/*
 * Collects events in two lists, queue_ for the window and Post, scheduled_ for scripts, and turns
 * them into state and calls when Dispatch runs. Handle updates the key and pointer state; a press
 * goes through Press to the layer or on to TapWorld, and Release decides whether the control
 * pressed earlier is clicked. World taps thus fire on the press, clicks on the release. The
 * per-frame state holds until the next Dispatch, so components should read it after that call.
 */
#include "platform/input/Input.hpp"

#include <algorithm>

#include "platform/input/TapInput.hpp"

namespace platform {

// Muting is checked on arrival, so events queued before the mute are still routed.
void Input::PointerDown(glm::vec2 p) {
    if (!windowMuted_) queue_.push_back({Kind::PointerDown, p});
}
void Input::PointerUp(glm::vec2 p) {
    if (!windowMuted_) queue_.push_back({Kind::PointerUp, p});
}
void Input::PointerMove(glm::vec2 p) {
    if (!windowMuted_) queue_.push_back({Kind::PointerMove, p});
}
void Input::Wheel(glm::vec2 p, float notches) {
    if (!windowMuted_) queue_.push_back({.kind = Kind::Wheel, .position = p, .amount = notches});
}
void Input::KeyDown(int key) {
    if (!windowMuted_) queue_.push_back({Kind::KeyDown, {}, key});
}
void Input::KeyUp(int key) {
    if (!windowMuted_) queue_.push_back({Kind::KeyUp, {}, key});
}
void Input::FocusChanged(bool focused) {
    if (!windowMuted_) queue_.push_back({.kind = Kind::Focus, .focused = focused});
}

void Input::Post(const Event& e) {
    queue_.push_back(e);
}

void Input::Schedule(Event e) {
    // Stable in time: events due at the same moment keep the order they were scheduled in.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), e.atTime,
                               [](float t, const Event& x) { return t < x.atTime; });
    scheduled_.insert(at, e);
}

void Input::ScheduleTap(float atTime, glm::vec2 p) {
    // Both events share one time and keep their order, so one Dispatch handles both: afterwards
    // pointerPressed() is true but pointerHeld() is already false.
    Schedule({Kind::PointerDown, p, 0, atTime});
    Schedule({Kind::PointerUp, p, 0, atTime});
}

void Input::ScheduleTaps(std::span<const ScheduledTap> taps) {
    for (const ScheduledTap& t : taps) ScheduleTap(t.atTime, t.position);
}

void Input::ScheduleKeyDown(float atTime, int key) {
    Schedule({Kind::KeyDown, {}, key, atTime});
}
void Input::ScheduleKeyUp(float atTime, int key) {
    Schedule({Kind::KeyUp, {}, key, atTime});
}

void Input::Dispatch(double now) {
    pressed_.clear();
    released_.clear();
    pointerPressed_ = false;
    wheel_ = 0.0f;
    auto due =
        std::find_if(scheduled_.begin(), scheduled_.end(), [now](const Event& e) { return e.atTime > now; });
    // The list is sorted by time, so the due events are a prefix. They are moved out and both
    // lists trimmed before any handler runs, so an event that a handler posts or schedules waits
    // for the next Dispatch.
    std::vector<Event> events(scheduled_.begin(), due);
    scheduled_.erase(scheduled_.begin(), due);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    for (const Event& e : events) {
        if (observer_) observer_(e);
        Handle(e);
    }
}

void Input::Handle(const Event& e) {
    switch (e.kind) {
        case Kind::PointerDown:
            Press(e.position);
            break;
        case Kind::PointerUp:
            Release(e.position);
            break;
        case Kind::PointerMove:
            pointerPosition_ = e.position;
            break;
        case Kind::Wheel:
            // Several wheel events in one frame add up: 1, 1 and -1 give 1.
            wheel_ += e.amount;
            wheelPosition_ = e.position;
            break;
        case Kind::KeyDown: {
            // Held keys repeat in some windows; a key counts as pressed once per hold.
            if (!held_.insert(e.key).second) break;
            pressed_.insert(e.key);
            if (Claimed(e.key))
                claimed_.insert(e.key);
            else if (tapKeyPoint_ && e.key == tapKey_)
                Press(tapKeyPoint_());
            keyListeners_.Notify(e.key);
            break;
        }
        case Kind::KeyUp:
            // A release without a known press, such as a key that went down while the window was
            // muted, is ignored.
            if (held_.erase(e.key) == 0) break;
            released_.insert(e.key);
            // A claimed key never pressed the pointer, so its release must not end a press either.
            if (claimed_.erase(e.key) == 0 && tapKeyPoint_ && e.key == tapKey_) Release(tapKeyPoint_());
            break;
        case Kind::Focus:
            if (focused_ == e.focused) break;
            focused_ = e.focused;
            if (focusListener_) focusListener_(focused_);
            break;
    }
}

void Input::Press(glm::vec2 pos) {
    pointerHeld_ = true;
    pointerPressed_ = true;
    pointerPosition_ = pos;
    pressPosition_ = pos;
    pressedControl_ = nullptr;
    const PressLayer::Hit hit = layer_ ? layer_->HitTestPress(pos) : PressLayer::Hit{};
    if (hit.taken) {
        // The layer owns this press, whether or not the control under it can be clicked now.
        if (hit.control && layer_->CanClick(*hit.control)) pressedControl_ = hit.control;
        return;
    }
    TapWorld(pos);
}

void Input::Release(glm::vec2 pos) {
    pointerHeld_ = false;
    pointerPosition_ = pos;
    Component* pressed = pressedControl_.Get();
    // Cleared before the click, so code run by Click finds no press under way. CanClick is asked
    // again because the control may have changed since the press.
    pressedControl_ = nullptr;
    if (!pressed || !layer_ || !layer_->CanClick(*pressed)) return;
    // A press dragged off the control before release is a change of mind, not a click.
    if (layer_->HitTestPress(pos).control == pressed) layer_->Click(*pressed);
}

void Input::TapWorld(glm::vec2 pos) {
    if (gate_ && !gate_()) return;
    if (worldArea_ && !worldArea_(pos)) return;
    ++worldTaps_;
    // Works on a copy, since a tap's bindings may enable or disable TapInputs and so change taps_
    // during the loop. One switched off by an earlier tap is skipped by the check below; one
    // switched on waits for the next tap.
    const std::vector<Ref<TapInput>> taps = taps_;
    for (const Ref<TapInput>& t : taps)
        if (t && t->isActiveAndEnabled()) t->Tap();
    tapListeners_.Notify();
}

bool Input::Claimed(int key) {
    return keyClaims_.AnyTakes(key);
}

void Input::SetTapKey(int key, std::function<glm::vec2()> where) {
    // An empty `where` turns the tap key off, since Handle tests it before pressing.
    tapKey_ = key;
    tapKeyPoint_ = std::move(where);
}

void Input::Register(TapInput& tap) {
    // Drops references to components that are gone, then adds this one unless it is listed, so no
    // component is tapped twice for one press.
    std::erase_if(taps_, [](const Ref<TapInput>& r) { return !r; });
    if (std::find(taps_.begin(), taps_.end(), &tap) == taps_.end()) taps_.emplace_back(&tap);
}

void Input::Unregister(TapInput& tap) {
    std::erase_if(taps_, [&tap](const Ref<TapInput>& r) { return !r || r == &tap; });
}

}  // namespace platform
