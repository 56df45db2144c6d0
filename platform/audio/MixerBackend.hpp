// SDL2_mixer output: opens the default sound device, loads every synthesized clip as a chunk and
// plays them on mixer channels. Open() returns nullptr (after one log line) when there is no device.
#pragma once

#include <array>
#include <memory>

#include "platform/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace platform {

class MixerBackend final : public AudioBackend {
public:
    static std::unique_ptr<MixerBackend> Open();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    int channelCount() const override { return kChannels; }
    int Start(AudioClip clip, float gain, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetGain(int channel, float gain) override;
    void SetMasterGain(float gain) override;
    void PauseAll(bool paused) override;
    bool IsPaused(int channel) const override;
    bool isSilent() const override { return false; }

private:
    MixerBackend() = default;
    bool LoadClips();

    static constexpr int kChannels = 16;
    std::array<Mix_Chunk*, kAudioClipCount> chunks_{};
};

}  // namespace platform
