// Sound synthesis for the built-in clips: oscillators, envelopes and noise written into 16-bit mono
// PCM, and a RIFF/WAV wrapper so the mixer can load a clip from memory. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace platform {

struct SampleBuffer {
    std::vector<std::int16_t> samples;  // mono
    int sampleRate = 44100;
};

// The clip's samples: AudioClipSeconds(clip) long, deterministic (noise comes from a fixed seed).
SampleBuffer Synthesize(AudioClip clip, int sampleRate = 44100);

// A complete in-memory .wav file (mono, 16-bit little-endian PCM) holding `pcm`.
std::vector<std::uint8_t> EncodeWav(const SampleBuffer& pcm);

}  // namespace platform
