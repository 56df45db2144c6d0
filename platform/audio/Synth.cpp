/*
 * Builds a clip by adding shaped tones and filtered noise into a float buffer, then converts the
 * sum to 16-bit samples. Synthesize sizes the buffer and hands it to one recipe function, which
 * layers its sound through AddTone and AddNoise. Both take their loudness over time from Envelope
 * and add to what is already there, so layers may overlap. EncodeWav is a separate last step that
 * wraps finished samples in a file header.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float start = 0.0f;    // seconds into the clip
    float seconds = 0.1f;  // note length, release included
    float freqFrom = 440.0f;
    float freqTo = 440.0f;  // linear glide over the note
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float attack = 0.005f;
    float decay = 0.0f;  // exponential time constant; 0 = hold until the release
    float release = 0.01f;
};

// Accumulates float samples in [-1, 1]; turned into PCM once every layer is in.
struct Canvas {
    int rate;
    std::vector<float> data;
    std::uint32_t noiseState = 0x2545F491u;

    Canvas(int sampleRate, float seconds)
        : rate(sampleRate), data(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

    float Noise() {
        // Unsigned overflow wraps, which the generator relies on. The top 24 bits divided by 2^23
        // give 0 to just under 2, so the result lies in [-1, 1); a shifted value of 0x800000 gives
        // 0.
        noiseState = noiseState * 1664525u + 1013904223u;
        return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float Oscillator(Wave wave, float phase) {
    // Phase counts cycles, not radians, so only its fraction matters: 2.25 and 0.25 give the same
    // sample.
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * p);
        case Wave::Triangle:
            // Starts at its peak: p = 0 gives 1, 0.25 gives 0 and 0.5 gives -1. A note therefore
            // needs its attack ramp to begin without a click.
            return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Square:
            return p < 0.5f ? 0.6f : -0.6f;  // squares sound louder; keep them level
        case Wave::Saw:
            return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

// Attack ramp, optional exponential decay, and a release ramp that ends exactly at the note's end.
float Envelope(const Tone& t, float local) {
    float e = t.attack > 0.0f ? std::min(1.0f, local / t.attack) : 1.0f;
    if (t.decay > 0.0f) e *= std::exp(-local / t.decay);
    const float untilEnd = t.seconds - local;
    // With a release of 0.01 s, a sample 0.004 s before the end is scaled by 0.4.
    if (t.release > 0.0f && untilEnd < t.release) e *= std::max(0.0f, untilEnd / t.release);
    return e;
}

void AddTone(Canvas& c, const Tone& t) {
    const auto first = static_cast<std::size_t>(std::lround(t.start * c.rate));
    const auto count = static_cast<std::size_t>(std::lround(t.seconds * c.rate));
    double phase = 0.0;
    // Samples past the end of the canvas are dropped, so a note that is too long is cut off before
    // its release.
    for (std::size_t i = 0; i < count && first + i < c.data.size(); ++i) {
        const float local = static_cast<float>(i) / static_cast<float>(c.rate);
        const float freq = t.freqFrom + (t.freqTo - t.freqFrom) * (local / t.seconds);
        c.data[first + i] += t.gain * Envelope(t, local) * Oscillator(t.wave, static_cast<float>(phase));
        // Summing the frequency step by step keeps a glide true. Multiplying frequency by elapsed
        // time instead would bend it too far: a fall from 140 to 45 Hz would have an actual rate
        // of 2 * 45 - 140 = -50 Hz at its end.
        phase += static_cast<double>(freq) / c.rate;
    }
}

// Noise through a one-pole low-pass whose cutoff glides from `brightFrom` to `brightTo` (0..1).
void AddNoise(Canvas& c, float start, float seconds, float gain, float decay, float brightFrom,
              float brightTo) {
    const auto first = static_cast<std::size_t>(std::lround(start * c.rate));
    const auto count = static_cast<std::size_t>(std::lround(seconds * c.rate));
    // Only the envelope fields of this Tone are used; its pitch, wave and gain play no part.
    const Tone shape{.start = start, .seconds = seconds, .attack = 0.002f, .decay = decay, .release = 0.02f};
    float low = 0.0f;
    for (std::size_t i = 0; i < count && first + i < c.data.size(); ++i) {
        const float local = static_cast<float>(i) / static_cast<float>(c.rate);
        const float k = brightFrom + (brightTo - brightFrom) * (local / seconds);
        // k is the share of the way the output moves towards each new noise value: 1 passes the
        // noise unchanged, 0.05 follows slowly and sounds dull and quieter.
        low += k * (c.Noise() - low);
        c.data[first + i] += gain * Envelope(shape, local) * low;
    }
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

void Shot(Canvas& c) {
    AddNoise(c, 0.0f, 0.18f, 0.9f, 0.035f, 0.9f, 0.2f);
    AddTone(c, {.seconds = 0.18f, .freqFrom = 140.0f, .freqTo = 45.0f, .gain = 0.7f, .decay = 0.06f});
}

void Hit(Canvas& c) {
    AddTone(c, {.seconds = 0.12f,
                .freqFrom = 700.0f,
                .freqTo = 420.0f,
                .wave = Wave::Square,
                .gain = 0.5f,
                .decay = 0.05f});
    AddNoise(c, 0.0f, 0.05f, 0.3f, 0.01f, 0.7f, 0.5f);
}

void Break(Canvas& c) {
    AddNoise(c, 0.0f, 0.45f, 0.9f, 0.14f, 0.8f, 0.05f);
    AddTone(c, {.seconds = 0.3f, .freqFrom = 110.0f, .freqTo = 60.0f, .gain = 0.5f, .decay = 0.1f});
}

// The second note starts at 0.08 s, just as the first finishes its release, and rings out until
// 0.3 s.
void Coin(Canvas& c) {
    AddTone(
        c,
        {.seconds = 0.08f, .freqFrom = Note(14), .freqTo = Note(14), .wave = Wave::Triangle, .gain = 0.5f});
    AddTone(c, {.start = 0.08f,
                .seconds = 0.22f,
                .freqFrom = Note(19),
                .freqTo = Note(19),
                .wave = Wave::Triangle,
                .gain = 0.5f,
                .decay = 0.09f});
}

// The attack is shorter than the default because the decay is only 8 ms; a 5 ms ramp would swallow
// much of the click.
void Click(Canvas& c) {
    AddTone(c, {.seconds = 0.04f,
                .freqFrom = 1800.0f,
                .freqTo = 1200.0f,
                .gain = 0.5f,
                .attack = 0.001f,
                .decay = 0.008f});
}

void Fail(Canvas& c) {
    const int notes[] = {-2, -5, -9};  // G4, E4, C4 falling
    for (int i = 0; i < 3; ++i) {
        const float f = Note(notes[i]);
        // Notes start at 0, 0.18 and 0.36 s. The last is longer and sags by 15 percent, ending the
        // clip's sound at 0.7 s.
        AddTone(c, {.start = 0.18f * static_cast<float>(i),
                    .seconds = i == 2 ? 0.34f : 0.18f,
                    .freqFrom = f,
                    .freqTo = i == 2 ? f * 0.85f : f,
                    .wave = Wave::Saw,
                    .gain = 0.3f,
                    .release = 0.05f});
    }
}

void Win(Canvas& c) {
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6 rising
    for (int i = 0; i < 4; ++i) {
        const float f = Note(notes[i]);
        const float start = 0.13f * static_cast<float>(i);
        // Every note lasts until 0.9 s, so they overlap into a chord. The decay keeps the sum in
        // range: when the fourth enters at 0.39 s, the first has faded to about a fifth of its
        // level.
        AddTone(c, {.start = start,
                    .seconds = 0.9f - start,
                    .freqFrom = f,
                    .freqTo = f,
                    .wave = Wave::Triangle,
                    .gain = 0.3f,
                    .decay = 0.25f,
                    .release = 0.05f});
    }
}

// Four bars of I-vi-IV-V in C: a soft pad plus a plucked eighth-note arpeggio. Every note ends inside
// its slot, so the loop joins without a click.
void Music(Canvas& c) {
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};  // C Am F G
    const float bar = 2.0f;
    for (int b = 0; b < 4; ++b) {
        const float start = bar * static_cast<float>(b);
        // The pad plays the chord an octave below the arpeggio's first half.
        for (int n : chords[b])
            AddTone(c, {.start = start,
                        .seconds = bar,
                        .freqFrom = Note(n - 12),
                        .freqTo = Note(n - 12),
                        .gain = 0.09f,
                        .attack = 0.3f,
                        .release = 0.4f});
        for (int step = 0; step < 8; ++step) {
            // Steps 0 to 3 take chord notes 0, 1, 2, 0; steps 4 to 7 go on with 1, 2, 0, 1 an
            // octave higher. For the first chord that is -9, -5, -2, -9, 7, 10, 3, 7.
            const int n = chords[b][step % 3] + (step >= 4 ? 12 : 0);
            AddTone(c, {.start = start + 0.25f * static_cast<float>(step),
                        .seconds = 0.24f,
                        .freqFrom = Note(n),
                        .freqTo = Note(n),
                        .wave = Wave::Triangle,
                        .gain = 0.12f,
                        .decay = 0.09f,
                        .release = 0.03f});
        }
    }
}

}  // namespace

SampleBuffer Synthesize(AudioClip clip, int sampleRate) {
    // The length comes from AudioClipSeconds, not from the recipe, so a recipe made longer needs
    // that value raised too. None has zero length and yields no samples.
    Canvas c(sampleRate, AudioClipSeconds(clip));
    // There is no default case: a clip without its own case comes out as silence.
    switch (clip) {
        case AudioClip::None:
            break;
        case AudioClip::Shot:
            Shot(c);
            break;
        case AudioClip::Hit:
            Hit(c);
            break;
        case AudioClip::Break:
            Break(c);
            break;
        case AudioClip::Coin:
            Coin(c);
            break;
        case AudioClip::Click:
            Click(c);
            break;
        case AudioClip::Fail:
            Fail(c);
            break;
        case AudioClip::Win:
            Win(c);
            break;
        case AudioClip::Music:
            Music(c);
            break;
    }
    SampleBuffer out;
    out.sampleRate = sampleRate;
    out.samples.resize(c.data.size());
    std::transform(c.data.begin(), c.data.end(), out.samples.begin(), [](float v) {
        // Layers can add up past 1 (the gains in Shot total 1.6), and without the clamp 1.6 *
        // 32000 = 51200 would not fit in 16 bits.
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f));
    });
    return out;
}

std::vector<std::uint8_t> EncodeWav(const SampleBuffer& pcm) {
    std::vector<std::uint8_t> out;
    const auto put32 = [&out](std::uint32_t v) {
        // Shifting writes the low byte first whatever the byte order of the host.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data tag
    // and size.
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // Size of the format chunk's body, the six fields that follow.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);  // bytes per second
    put16(2);         // block align
    put16(16);        // bits per sample
    tag("data");
    put32(dataBytes);
    // The cast keeps the two's complement bits, so -2 is stored as FE FF.
    for (std::int16_t s : pcm.samples) put16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace platform
