/*
 * On state entry, hands its clip to the audio source beside the animator and starts it; without a
 * source nothing plays.
 */
#include "game/utility/PlaySoundScript.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void PlaySoundScript::Fields(platform::FieldVisitor& v) {
    StateBehaviour::Fields(v);
    v.Enum("soundClip", soundClip, platform::AudioClipNames());
}

void PlaySoundScript::OnStateEnter(platform::Animator& animator) {
    auto* source = animator.gameObject().GetComponent<platform::AudioSource>();
    if (!source) return;
    // Replaces the clip the source held, and stays there after the sound ends.
    source->clip = soundClip;
    source->Play();
}

}  // namespace game
