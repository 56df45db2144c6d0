/*
 * Runs a state machine whose states play keyframed clips on the object's hierarchy. OnEnable only
 * marks an entry as pending; the next Update, or an earlier Play, resolves names and enters a
 * state. Each Update then tries the any-state transitions, then the state's own, and advances the
 * clip clock if none was taken. State changes go through Enter, which resets the clock, applies
 * the first pose and notifies callbacks, and these may call back into the animator.
 */
#include "platform/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

void AnimatorTransition::Fields(FieldVisitor& v) {
    v("trigger", trigger);
    v("to", to);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed, kRate);
    v("transitions", transitions);
    v("next", next);
}

void Animator::Fields(FieldVisitor& v) {
    v("clips", clips);
    v("states", states);
    v("anyState", anyState);
    v("defaultState", defaultState);
}

// --- callbacks ---------------------------------------------------------------------

int Animator::OnStateEnter(StateCallback fn, ObjectHandle owner) {
    return OnStateEnter(std::string{}, std::move(fn), owner);
}

int Animator::OnStateEnter(std::string state, StateCallback fn, ObjectHandle owner) {
    // Ids count up from 1 and are not reused, so 0 can stand for no callback.
    callbacks_.push_back({nextCallbackId_, std::move(state), std::move(fn), owner});
    return nextCallbackId_++;
}

// Marks first and erases only when no Notify is on the stack, because erasing inside its loop
// would shift the entries it walks by index.
void Animator::RemoveStateCallback(int id) {
    for (Callback& c : callbacks_)
        if (c.id == id) c.removed = true;
    if (notifying_ == 0) std::erase_if(callbacks_, [](const Callback& c) { return c.removed; });
}

void Animator::Notify(const std::string& state) {
    // A depth count rather than a flag: a callback may call Play, which notifies again from inside
    // this loop. Only the outermost call erases.
    ++notifying_;
    // Callbacks added while notifying wait for the next entry.
    const std::size_t count = callbacks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Callback& c = callbacks_[i];
        if (c.removed) continue;
        // An empty owner means no tie to a lifetime; one that is set but no longer valid means the
        // object is gone, so the entry is retired here.
        if (!c.owner.IsEmpty() && !c.owner.IsValid()) {
            c.removed = true;
            continue;
        }
        if (!c.state.empty() && c.state != state) continue;
        StateCallback fn = c.fn;  // the list may grow inside the call
        if (fn) fn(state);
    }
    if (--notifying_ == 0) std::erase_if(callbacks_, [](const Callback& c) { return c.removed; });
}

// --- triggers ----------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    // Arming a trigger twice before it is used keeps one entry, so it drives one transition, not
    // two.
    if (!isActiveAndEnabled() || IsTriggerSet(name)) return;
    triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// --- states ------------------------------------------------------------------------

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 && Index(current_) < states.size() ? states[Index(current_)].name : none;
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animator::ClipOf(int state) const {
    // Both indices are checked because `states` and `clips` are public and may have changed since
    // Resolve built the table.
    if (state < 0 || Index(state) >= stateClips_.size()) return nullptr;
    const int clip = stateClips_[Index(state)];
    return clip >= 0 && Index(clip) < clips.size() ? &clips[Index(clip)] : nullptr;
}

// Looks names up once per enable; designer mistakes get one log line each and act as "nothing".
void Animator::Resolve() {
    const std::string where = gameObject().Path();
    const auto check = [&](const std::string& state, const char* what) {
        if (!state.empty() && FindState(state) < 0)
            spdlog::warn("anim: '{}' Animator: {} names unknown state '{}'", where, what, state);
    };
    // A state with no clip, or with an unknown clip name, stays at -1 and ClipOf returns null for
    // it.
    stateClips_.assign(states.size(), -1);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (!s.clip.empty()) {
            stateClips_[i] = FindClip(s.clip);
            if (stateClips_[i] < 0)
                spdlog::warn("anim: '{}' Animator: state '{}' names unknown clip '{}'", where, s.name,
                             s.clip);
        }
        for (const auto& t : s.transitions) check(t.to, "a transition");
        check(s.next, "a state's next");
    }
    for (const auto& t : anyState) check(t.to, "an any-state transition");
    check(defaultState, "defaultState");
    for (AnimationClip& c : clips) {
        // Sorted here, before the first Enter, because sampling depends on time order.
        c.SortKeys();
        for (const auto& track : c.tracks)
            if (!track.path.empty() && !gameObject().Find(track.path))
                spdlog::warn("anim: '{}' Animator: clip '{}' animates missing child '{}'", where, c.name,
                             track.path);
    }
}

bool Animator::Play(std::string_view state) {
    // Play can come before the first Update has resolved names; a size mismatch means states were
    // added or removed since the last Resolve.
    if (pendingEntry_ || stateClips_.size() != states.size()) Resolve();
    const int i = FindState(state);
    if (i < 0) return false;
    // Cleared before entering, or the next Update would replace this state with the default one.
    pendingEntry_ = false;
    Enter(i);
    return true;
}

void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0.0f;
    // Applied at once, so the new state's first pose is in place before callbacks run.
    if (const AnimationClip* clip = ClipOf(state)) clip->Apply(gameObject(), 0.0f);
    const std::string name = states[Index(state)].name;  // a copy: callbacks may enter another state
    Notify(name);
}

bool Animator::TakeTransition(const std::vector<AnimatorTransition>& list) {
    for (const AnimatorTransition& t : list) {
        if (!IsTriggerSet(t.trigger)) continue;
        const int to = FindState(t.to);
        // An unknown target is passed over with its trigger still armed, so a later transition in
        // the list can use it.
        if (to < 0) continue;
        // Consumed before Enter, so an entry callback can arm the same trigger again without
        // losing it.
        ResetTrigger(t.trigger);
        Enter(to);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (current_ < 0 || Index(current_) >= states.size()) return;
    const AnimatorState& s = states[Index(current_)];
    // Content keeps a state's speed and the step in range; a clock that would still overflow stops.
    if (const float next = stateTime_ + dt * s.speed; std::isfinite(next)) stateTime_ = next;
    const AnimationClip* clip = ClipOf(current_);
    const float duration = clip ? clip->Duration() : 0.0f;
    if (clip) {
        // The duration test keeps fmod from dividing by zero. For a 2 s clip at stateTime_ 5,
        // looping samples 1 s and not looping holds the pose at 2 s.
        const bool loops = clip->loop && duration > 0.0f;
        clip->Apply(gameObject(), loops ? std::fmod(stateTime_, duration) : std::min(stateTime_, duration));
    }
    // A looping clip never finishes, so `next` has no effect on its state. Without a clip the
    // duration is 0, and any clock at or above 0 counts as finished.
    const bool finished = !(clip && clip->loop) && stateTime_ >= duration;
    if (finished && !s.next.empty()) {
        if (const int next = FindState(s.next); next >= 0) Enter(next);
    }
}

// A state entered during a frame (default entry, trigger, Play) starts its clip's clock on the next one.
void Animator::Update() {
    bool entered = false;
    if (pendingEntry_) {
        Resolve();
        pendingEntry_ = false;
        // The bounds test below covers an empty state list. An unknown default gives -1, which
        // leaves the animator without a state until Play enters one.
        const int first = defaultState.empty() ? 0 : FindState(defaultState);
        if (first >= 0 && Index(first) < states.size()) {
            Enter(first);
            entered = true;
        }
    }
    // Without a current state even any-state transitions are not tried; armed triggers wait.
    if (current_ < 0 || Index(current_) >= states.size()) return;
    if (TakeTransition(anyState)) return;
    if (TakeTransition(states[Index(current_)].transitions)) return;
    if (!entered) Advance(world().time().deltaTime);
}

void Animator::OnEnable() {
    current_ = -1;
    stateTime_ = 0.0f;
    pendingEntry_ = true;
}

// The current state and its clock stay readable while disabled, until OnEnable resets them.
// Registered callbacks outlast both.
void Animator::OnDisable() {
    triggers_.clear();
    pendingEntry_ = false;
}

}  // namespace platform
