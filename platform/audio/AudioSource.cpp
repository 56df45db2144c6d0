/*
 * Plays one clip at a time through the world's Audio. Play keeps the voice it gets back, and the
 * stop, volume and state calls hand that voice to Audio again. Audio is looked up on every call;
 * without one, nothing sounds and the state queries answer false.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/World.hpp"

namespace platform {

void AudioSource::Fields(FieldVisitor& v) {
    v.Enum("clip", clip, AudioClipNames());
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
}

Audio* AudioSource::audio() const {
    return Audio::Of(world());
}

void AudioSource::Play() {
    Audio* a = audio();
    if (!a || !isActiveAndEnabled()) return;
    // Without this, a looping sound would play on after voice_ is overwritten.
    a->Stop(voice_);
    voice_ = a->Play(clip, volume, loop);
}

void AudioSource::Stop() {
    if (Audio* a = audio()) a->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const Audio* a = audio();
    return a && a->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    const Audio* a = audio();
    return a && a->IsPaused(voice_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (Audio* a = audio()) a->SetVolume(voice_, v);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
