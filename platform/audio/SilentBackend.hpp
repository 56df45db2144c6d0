// A sound device that makes no sound: channels run for their clip's length in game time, so
// "is it still playing" answers the same as with a real device. Headless runs and tests use it.
#pragma once

#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace platform {

class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(int channels = 16) : channels_(static_cast<std::size_t>(channels)) {}

    int channelCount() const override { return static_cast<int>(channels_.size()); }
    int Start(AudioClip clip, float gain, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetGain(int, float) override {}
    void SetMasterGain(float) override {}
    void PauseAll(bool paused) override;
    bool IsPaused(int channel) const override;
    void Advance(float seconds) override;
    bool isSilent() const override { return true; }

private:
    struct Channel {
        bool busy = false;
        bool loop = false;
        bool paused = false;
        double remaining = 0.0;
    };
    std::vector<Channel> channels_;
};

}  // namespace platform
