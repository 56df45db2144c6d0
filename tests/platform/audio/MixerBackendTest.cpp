// The SDL2_mixer backend on SDL's dummy driver (no speakers needed): every synthesized clip loads
// through the in-memory WAV path and plays, stops, pauses and mutes on a real mixer channel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/Audio.hpp"

namespace {

TEST(MixerBackend, ClipsLoadAndPlayOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Audio audio(false);
    unsetenv("SDL_AUDIODRIVER");
    if (audio.silent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    for (int i = 1; i < platform::kAudioClipCount; ++i) {
        const auto clip = static_cast<platform::AudioClip>(i);
        const platform::AudioVoice v = audio.Play(clip, 0.5f, true);
        ASSERT_NE(v, 0u) << platform::AudioClipName(clip);
        EXPECT_TRUE(audio.IsPlaying(v));
        audio.Stop(v);
        EXPECT_FALSE(audio.IsPlaying(v));
    }
    // A pause holds the mixer's channels (still playing, not advancing) and lets them go on.
    const platform::AudioVoice music = audio.Play(platform::AudioClip::Music, 0.5f, true);
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPaused(music));
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.SetPaused(false);
    EXPECT_FALSE(audio.IsPaused(music));
    EXPECT_TRUE(audio.IsPlaying(music));
    audio.Stop(music);
    audio.SetMuted(true);
    EXPECT_EQ(audio.Play(platform::AudioClip::Shot), 0u);
    audio.SetMuted(false);
    EXPECT_EQ(audio.playLog().size(), static_cast<std::size_t>(platform::kAudioClipCount));
}

}  // namespace
