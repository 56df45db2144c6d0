// The transitions configured on an object, which code only begins: Begin() starts every one of them
// from its start, BeginNamed(group) those of one group. Timed ones run as tweens of the engine's
// TweenManager owned by this component; sounds play through the engine's Audio. Main thread only.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/anim/Transition.hpp"
#include "platform/core/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace platform {

class TransitionSet : public Component {
public:
    std::vector<Transition> transitions;
    bool beginOnEnable = false;

    void Fields(FieldVisitor& v) override;

    // A transition still running from an earlier Begin first jumps to its end, so nothing drifts.
    void Begin();
    void BeginNamed(std::string_view group);
    // Ends every running transition where it stands (`complete`: at its end).
    void Stop(bool complete = false);
    bool IsPlaying() const;

    // Overwrites the volume of every sound-playing transition (the sound on/off switch).
    void SetSoundVolume(float volume);

protected:
    void OnEnable() override;

private:
    void BeginOne(std::size_t i);
    GameObject* TargetOf(const Transition& t) const;
    TweenHandle StartTween(const Transition& t, GameObject& target);
    TweenHandle AtDelay(const Transition& t, std::function<void()> action);
    void PlaySound(const Transition& t);

    std::vector<TweenHandle> running_;  // motion tween per transition, by index
    std::vector<TweenHandle> pending_;  // delayed sounds and switches; they are never cut short by Begin
};

}  // namespace platform
