/*
 * Keeps a countdown per channel in place of sound. Start takes the first free channel and loads it
 * with the clip's length, Advance runs the countdown, and the channel is free again when it
 * reaches zero or Stop is called.
 */
#include "platform/audio/SilentBackend.hpp"

namespace platform {

int SilentBackend::Start(AudioClip clip, float, bool loop) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].busy) continue;
        // Replacing the whole struct also clears a paused flag left by Stop, which would freeze
        // the new countdown.
        channels_[i] = {.busy = true, .loop = loop, .remaining = AudioClipSeconds(clip)};
        return static_cast<int>(i);
    }
    return -1;
}

void SilentBackend::Stop(int channel) {
    if (channel >= 0 && channel < channelCount()) channels_[static_cast<std::size_t>(channel)].busy = false;
}

bool SilentBackend::IsPlaying(int channel) const {
    return channel >= 0 && channel < channelCount() && channels_[static_cast<std::size_t>(channel)].busy;
}

void SilentBackend::PauseAll(bool paused) {
    for (Channel& c : channels_) c.paused = paused && c.busy;
}

bool SilentBackend::IsPaused(int channel) const {
    return IsPlaying(channel) && channels_[static_cast<std::size_t>(channel)].paused;
}

void SilentBackend::Advance(float seconds) {
    for (Channel& c : channels_) {
        if (!c.busy || c.loop || c.paused) continue;
        c.remaining -= seconds;
        if (c.remaining <= 0.0) c.busy = false;
    }
}

}  // namespace platform
