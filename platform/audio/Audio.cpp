/*
 * Keeps a table of voices in front of a backend that knows only channels. Play gets a channel from
 * the backend, stamps it with a new serial and stores the result as that channel's voice. Later
 * calls turn a voice back into a channel through ChannelOf, so a stale voice does nothing instead
 * of touching the sound that took its place.
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>

#include "platform/audio/MixerBackend.hpp"
#include "platform/audio/SilentBackend.hpp"

namespace platform {

namespace {
// A long session plays thousands of shots; keep the newest plays only.
constexpr std::size_t kPlayLogLimit = 4096;
}  // namespace

Audio::Audio(bool headless) {
    if (!headless) backend_ = MixerBackend::Open();
    // Also covers a failed Open, so backend_ is set from here on and the other methods use it
    // unchecked.
    if (!backend_) backend_ = std::make_unique<SilentBackend>();
    channelVoice_.assign(static_cast<std::size_t>(backend_->channelCount()), 0);
}

Audio::~Audio() = default;

bool Audio::silent() const {
    return backend_->isSilent();
}

AudioVoice Audio::Play(AudioClip clip, float volume, bool loop) {
    if (clip == AudioClip::None) return 0;
    if (muted_ && !loop) return 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    const int channel = backend_->Start(clip, volume, loop);
    if (channel < 0) return 0;
    // Wraps within 24 bits and skips 0, so the shifted serial fits and no voice equals 0. Serial 5
    // on channel 3 gives 0x503; once serial 6 takes that channel the table holds 0x603 and
    // ChannelOf rejects the old voice.
    serial_ = serial_ >= 0xFFFFFFu ? 1 : serial_ + 1;
    const AudioVoice voice = (serial_ << 8) | static_cast<AudioVoice>(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    if (!muted_) Record({clip, volume, loop});
    return voice;
}

int Audio::ChannelOf(AudioVoice voice) const {
    if (voice == 0) return -1;
    const auto channel = static_cast<std::size_t>(voice & 0xFFu);
    if (channel >= channelVoice_.size() || channelVoice_[channel] != voice) return -1;
    return static_cast<int>(channel);
}

void Audio::Stop(AudioVoice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    backend_->Stop(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void Audio::StopAll() {
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch) {
        backend_->Stop(static_cast<int>(ch));
        channelVoice_[ch] = 0;
    }
}

bool Audio::IsPlaying(AudioVoice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && backend_->IsPlaying(channel);
}

void Audio::SetVolume(AudioVoice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) backend_->SetGain(channel, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMasterGain(muted ? 0.0f : 1.0f);
}

void Audio::SetPaused(bool paused) {
    // A repeated pause must not reach PauseAll, which would also hold the sounds started since the
    // first one.
    if (paused == paused_) return;
    paused_ = paused;
    backend_->PauseAll(paused);
}

bool Audio::IsPaused(AudioVoice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && backend_->IsPaused(channel);
}

void Audio::Step(float deltaTime) {
    backend_->Advance(deltaTime);
}

void Audio::Record(const PlayRecord& r) {
    // At 4096 entries the oldest 2048 go in one step, so the remaining ones are shifted once per
    // 2048 plays and not on every play.
    if (playLog_.size() >= kPlayLogLimit)
        playLog_.erase(playLog_.begin(), playLog_.begin() + static_cast<std::ptrdiff_t>(kPlayLogLimit / 2));
    playLog_.push_back(r);
}

}  // namespace platform
