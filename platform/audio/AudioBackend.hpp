// The seam between Audio and a sound device: channels that play one clip each. The mixer backend
// drives SDL2_mixer; the silent backend only keeps time, for headless runs and machines without sound.
#pragma once

#include "platform/audio/AudioClip.hpp"

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int channelCount() const = 0;
    // Plays `clip` on a free channel and returns it, or -1 when every channel is busy.
    virtual int Start(AudioClip clip, float gain, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetGain(int channel, float gain) = 0;
    // Multiplies every channel (the mute switch).
    virtual void SetMasterGain(float gain) = 0;
    // Holds every playing channel where it is, or lets them all go on; a clip started while paused plays.
    virtual void PauseAll(bool paused) = 0;
    virtual bool IsPaused(int channel) const = 0;
    // Game time passing; only a backend without a device clock needs it.
    virtual void Advance(float /*seconds*/) {}
    virtual bool isSilent() const = 0;
};

}  // namespace platform
