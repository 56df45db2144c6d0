// The audio subsystem of one engine context: plays the synthesized clips on voices, holds the mute
// switch and a log of what was played. Headless runs, and machines without a sound device, get the
// silent backend: everything behaves the same, only nothing is heard. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/World.hpp"

namespace platform {

class AudioBackend;

// A playing (or finished) sound: channel in the low byte, a serial above it; 0 = nothing.
using AudioVoice = std::uint32_t;

struct PlayRecord {
    AudioClip clip = AudioClip::None;
    float volume = 1.0f;
    bool loop = false;
};

class Audio {
public:
    // The audio serving `world`; nullptr when it runs without it.
    static Audio* Of(const World& world) { return world.systems().Find<Audio>(); }

    explicit Audio(bool headless);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when no sound device is used (headless or none available).
    bool silent() const;

    // Starts `clip` at `volume` (0..1). Returns 0 when nothing started: no clip, every channel busy,
    // or muted (a muted loop still starts, silently, so it is heard once the mute lifts).
    AudioVoice Play(AudioClip clip, float volume = 1.0f, bool loop = false);
    void Stop(AudioVoice voice);
    void StopAll();
    // False once the voice has ended, was stopped, or its channel went to a later sound.
    bool IsPlaying(AudioVoice voice) const;
    void SetVolume(AudioVoice voice, float volume);

    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // While the game is paused every voice holds where it is (the music loop too) and goes on from
    // there on resume; a sound started meanwhile (a click on the pause panel) plays.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The voice is held by the pause (it still counts as playing).
    bool IsPaused(AudioVoice voice) const;

    // Game time for the silent backend's voices; the frame loop calls it.
    void Step(float deltaTime);

    // Plays that were audible when they began (volume 0 counts; muted plays do not), oldest first.
    const std::vector<PlayRecord>& playLog() const { return playLog_; }
    void ClearPlayLog() { playLog_.clear(); }

private:
    int ChannelOf(AudioVoice voice) const;
    void Record(const PlayRecord& r);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> channelVoice_;  // the voice each channel belongs to now
    std::uint32_t serial_ = 0;
    bool muted_ = false;
    bool paused_ = false;
    std::vector<PlayRecord> playLog_;
};

}  // namespace platform
