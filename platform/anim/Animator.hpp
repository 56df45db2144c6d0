// A state machine of keyframed clips: designer-made states, each with a clip and trigger-driven
// transitions, plus transitions taken from any state. SetTrigger arms a trigger; the next Update takes
// the first matching transition (consuming the trigger) and enters the new state, whose entry callbacks
// fire once. Each enable starts again from the default state on the following Update. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.hpp"
#include "platform/core/Component.hpp"

namespace platform {

struct AnimatorTransition {
    std::string trigger{};
    std::string to{};  // state name
    void Fields(FieldVisitor& v);
};

struct AnimatorState {
    std::string name{};
    std::string clip{};  // a clip of the animator by name; empty holds the pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions{};
    // Where a state goes once its clip has played through without looping; empty stays on the end pose.
    std::string next{};
    void Fields(FieldVisitor& v);
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own transitions
    std::string defaultState;                  // empty: the first state

    void Fields(FieldVisitor& v) override;

    using StateCallback = std::function<void(const std::string& state)>;
    // Called on every state entry; with an `owner`, dropped once that object is gone (pass identity()).
    int OnStateEnter(StateCallback fn, ObjectHandle owner = {});
    // Called on entries into `state` only.
    int OnStateEnter(std::string state, StateCallback fn, ObjectHandle owner = {});
    void RemoveStateCallback(int id);

    // Ignored while the animator is disabled or inactive; a trigger stays armed until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Enters `state` now, its clip from the start; false (and nothing changes) for an unknown name.
    bool Play(std::string_view state);
    // Empty until the first Update after enabling has entered the default state.
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return current_ >= 0 && currentState() == state; }
    // Seconds since the current state was entered, scaled by its speed.
    float stateTime() const { return stateTime_; }

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Callback {
        int id;
        std::string state;  // empty: every state
        StateCallback fn;
        ObjectHandle owner;  // empty: kept until removed
        bool removed = false;
    };
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    void Resolve();
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;
    bool TakeTransition(const std::vector<AnimatorTransition>& list);
    void Enter(int state);
    void Advance(float dt);
    void Notify(const std::string& state);
    const AnimationClip* ClipOf(int state) const;

    std::vector<int> stateClips_;  // clip index per state, -1 for none
    std::vector<std::string> triggers_;
    std::vector<Callback> callbacks_;
    int nextCallbackId_ = 1;
    int notifying_ = 0;
    int current_ = -1;
    float stateTime_ = 0.0f;
    bool pendingEntry_ = false;
};

}  // namespace platform
