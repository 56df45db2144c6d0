// Plays a clip on the audio source of the animator's object whenever the animator enters the state
// this behaviour is attached to.
#pragma once

#include "platform/anim/StateBehaviour.hpp"
#include "platform/audio/AudioClip.hpp"

namespace game {

class PlaySoundScript : public platform::StateBehaviour {
public:
    platform::AudioClip soundClip = platform::AudioClip::None;

    void Fields(platform::FieldVisitor& v) override;

protected:
    void OnStateEnter(platform::Animator& animator) override;
};

}  // namespace game
