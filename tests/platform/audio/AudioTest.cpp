// Audio on the silent backend: what plays is logged with its volume, voices end with their clip's
// length, mute silences everything, a pause holds voices where they are, sources follow their component's
// life; clips are real sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Scene.hpp"
#include "tests/platform/anim/EngineFixture.hpp"

using platform::AudioClip;
using platform::AudioSource;
using platform::PlayRecord;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
struct AudioTest : enginetest::EngineFixture {};

TEST_F(AudioTest, HeadlessRunsUseTheSilentBackendAndLogEveryPlay) {
    EXPECT_TRUE(audio().silent());
    audio().Play(AudioClip::Shot, 0.5f);
    audio().Play(AudioClip::Music, 2.0f, true);  // volumes are clamped to 0..1
    ASSERT_EQ(audio().playLog().size(), 2u);
    EXPECT_EQ(audio().playLog()[0].clip, AudioClip::Shot);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.5f);
    EXPECT_FALSE(audio().playLog()[0].loop);
    EXPECT_EQ(audio().playLog()[1].clip, AudioClip::Music);
    EXPECT_FLOAT_EQ(audio().playLog()[1].volume, 1.0f);
    EXPECT_TRUE(audio().playLog()[1].loop);
}

TEST_F(AudioTest, VoicesLastTheirClipLengthAndLoopsUntilStopped) {
    const auto once = audio().Play(AudioClip::Coin);
    const auto loop = audio().Play(AudioClip::Click, 1.0f, true);
    // Run rounds to whole steps and a clip's length need not be a multiple of one, so the checks
    // stand two steps before the end and two steps after it (-2 + 4) instead of on the end itself.
    Run(platform::AudioClipSeconds(AudioClip::Coin) - 2 * enginetest::kDt);
    EXPECT_TRUE(audio().IsPlaying(once));
    Run(4 * enginetest::kDt);
    EXPECT_FALSE(audio().IsPlaying(once));
    EXPECT_TRUE(audio().IsPlaying(loop));
    // Stop ends a voice at once, with no step needed before IsPlaying turns false.
    audio().Stop(loop);
    EXPECT_FALSE(audio().IsPlaying(loop));
}

TEST_F(AudioTest, AnOldVoiceDoesNotReportTheSoundThatReusedItsChannel) {
    const auto first = audio().Play(AudioClip::Click);
    Run(0.25f);
    const auto second = audio().Play(AudioClip::Break);
    // The low byte of a voice handle is its channel; the rest tells apart the sounds that used
    // that channel in turn. If Click were still playing after 0.25 s, Break would get another
    // channel and the checks below would prove nothing.
    EXPECT_EQ(first & 0xFFu, second & 0xFFu) << "the test wants the channel to be reused";
    EXPECT_FALSE(audio().IsPlaying(first));
    EXPECT_TRUE(audio().IsPlaying(second));
    audio().Stop(first);  // a stale handle must not stop the new sound
    EXPECT_TRUE(audio().IsPlaying(second));
}

TEST_F(AudioTest, WhenEveryChannelIsBusyPlayReturnsNothing) {
    int started = 0;
    // The clips loop so that no channel frees itself meanwhile. Each comparison adds 1 for a
    // started voice and 0 for a refused one: of 40 tries, 16 get a channel and the other 24 return
    // 0.
    for (int i = 0; i < 40; ++i) started += audio().Play(AudioClip::Music, 1.0f, true) != 0;
    EXPECT_EQ(started, 16);
    EXPECT_EQ(audio().Play(AudioClip::Shot), 0u);
    // StopAll must free the channels at once, as the next Play follows without a step.
    audio().StopAll();
    EXPECT_NE(audio().Play(AudioClip::Shot), 0u);
}

TEST_F(AudioTest, APauseHoldsEveryVoiceWhereItIsAndResumesFromThere) {
    const float coin = platform::AudioClipSeconds(AudioClip::Coin);
    const auto once = audio().Play(AudioClip::Coin);
    const auto music = audio().Play(AudioClip::Music, 0.35f, true);
    // Steps the audio directly instead of through the engine, so the time that passes is exactly
    // the amount given, here half the clip.
    audio().Step(coin / 2);
    audio().SetPaused(true);
    // Far longer than the half clip that is left, so a voice that kept counting through the pause
    // would have ended.
    audio().Step(10.0f);  // the device's clock runs on; held voices do not
    EXPECT_TRUE(audio().IsPlaying(once));
    EXPECT_TRUE(audio().IsPaused(once));
    EXPECT_TRUE(audio().IsPaused(music));
    // A sound begun during the pause (a click on the pause panel) is heard at once.
    const auto click = audio().Play(AudioClip::Click);
    EXPECT_FALSE(audio().IsPaused(click));
    // Resuming acts on the held voices. Coin has used half its length, and the two steps below
    // bring it to two kDt before its end, then two kDt past it.
    audio().SetPaused(false);
    EXPECT_FALSE(audio().IsPaused(once));
    EXPECT_FALSE(audio().IsPaused(music));
    audio().Step(coin / 2 - 2 * enginetest::kDt);
    EXPECT_TRUE(audio().IsPlaying(once)) << "the clip went on from where it was held";
    audio().Step(4 * enginetest::kDt);
    EXPECT_FALSE(audio().IsPlaying(once));
    EXPECT_TRUE(audio().IsPlaying(music));
}

TEST_F(AudioTest, MutedAudioPlaysNothingAndALoopComesBackWhenUnmuted) {
    audio().SetMuted(true);
    // Muting treats the two kinds of play differently. A one-shot is dropped and returns 0, while
    // a loop keeps a usable handle so that it can be heard once the mute is lifted; neither is
    // logged.
    EXPECT_EQ(audio().Play(AudioClip::Shot), 0u);
    const auto music = audio().Play(AudioClip::Music, 0.7f, true);
    EXPECT_TRUE(audio().playLog().empty());
    audio().SetMuted(false);
    EXPECT_TRUE(audio().IsPlaying(music));
    audio().Play(AudioClip::Hit);
    // Only Hit is in the log: the loop's return after unmuting does not count as a play.
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(audio().playLog()[0].clip, AudioClip::Hit);
}

TEST_F(AudioTest, SourcePlaysOnEnableStopsOnDisableAndRefusesWhileOff) {
    auto* o = Make("Music");
    // Switched off before the component is added, so playOnAwake cannot fire while the fields
    // below are still being set. It also lets the direct Play call show that a source refuses
    // while its object is inactive.
    o->SetActive(false);
    auto* src = o->AddComponent<AudioSource>();
    src->clip = AudioClip::Music;
    src->loop = true;
    src->volume = 0.3f;
    src->playOnAwake = true;
    src->Play();
    EXPECT_TRUE(audio().playLog().empty());
    // The one log entry comes from this activation. Had the refused Play been kept and replayed,
    // there would be two.
    o->SetActive(true);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.3f);
    Run(10.0f);
    EXPECT_TRUE(src->isPlaying());
    // Disables the component alone, with the object left active; that is enough to stop the sound.
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, SourcePlayRestartsItsOwnSoundOnly) {
    auto* src = Make("Gun")->AddComponent<AudioSource>();
    src->clip = AudioClip::Win;
    const auto other = audio().Play(AudioClip::Music, 1.0f, true);
    src->Play();
    Run(0.5f);
    src->Play();
    Run(0.5f);  // a second Play starts over: 0.5 s into a 0.9 s clip
    // Without the restart, the sound from the first Play would have ended at 0.9 s, before the 1.0
    // s reached here.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(audio().IsPlaying(other));
    // The music and both calls of src->Play: a restart is logged as a play of its own.
    EXPECT_EQ(audio().playLog().size(), 3u);
}

TEST_F(AudioTest, SceneFilesNameClipsAndABadNameIsReported) {
    dir.Write("Scenes/Good.scene.json", R"({"objects": [{"name": "Hub", "components": [
        {"type": "AudioSource", "fields": {"clip": "music", "volume": 0.25, "loop": true, "playOnAwake": true}}]}]})");
    dir.Write("Scenes/Bad.scene.json", R"({"objects": [{"name": "Hub", "components": [
        {"type": "AudioSource", "fields": {"clip": "musik"}}]}]})");
    // The hub is active and has playOnAwake set, so loading the scene is enough to start and log
    // its music.
    ASSERT_NE(engine.world().LoadSceneNow("Scenes/Good"), nullptr);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(audio().playLog()[0].clip, AudioClip::Music);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.25f);
    // Takes the path of the scene file and the content folder, and returns the problems as a list
    // instead of loading the scene. The error has to name the field and quote the bad value, so
    // that whoever edits the file can find it.
    const auto errors = platform::ValidateSceneFile(dir.str() + "/Scenes/Bad.scene.json", dir.str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "clip");
    EXPECT_NE(errors[0].message.find("musik"), std::string::npos) << errors[0].message;
}

// Every clip is audible, inside the 16-bit range with headroom, and fades to silence at its end
// (the music loop also starts from silence, so it joins without a click).
TEST(Synth, EveryClipIsRealSoundThatEndsSilently) {
    // Starts at 1 because value 0 is not a clip with sound. The cast relies on clip values running
    // without gaps up to kAudioClipCount.
    for (int i = 1; i < platform::kAudioClipCount; ++i) {
        const auto clip = static_cast<AudioClip>(i);
        SCOPED_TRACE(std::string(platform::AudioClipName(clip)));
        const platform::SampleBuffer pcm = platform::Synthesize(clip, 22050);
        // The length in seconds and the synthesized samples must agree, since the silent backend
        // ends voices by that length.
        ASSERT_EQ(pcm.samples.size(),
                  static_cast<std::size_t>(std::lround(platform::AudioClipSeconds(clip) * 22050)));
        int peak = 0;
        // Widened to int before abs, so that even -32768 has a positive counterpart.
        for (auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000);
        EXPECT_LE(peak, 32000);
        EXPECT_LT(std::abs(pcm.samples.back()), 200);
        if (clip == AudioClip::Music) {
            EXPECT_LT(std::abs(pcm.samples.front()), 200);
        }
    }
}

TEST(Synth, WavWrapperDescribesTheSamples) {
    const platform::SampleBuffer pcm = platform::Synthesize(AudioClip::Click, 8000);
    const auto wav = platform::EncodeWav(pcm);
    // A plain PCM WAV header takes 44 bytes, and each 16-bit mono sample adds two.
    ASSERT_EQ(wav.size(), 44 + pcm.samples.size() * 2);
    // WAV numbers are little-endian. The top byte is made unsigned before its shift, because a
    // value of 128 or more moved up 24 bits would not fit a signed int.
    const auto u32 = [&](std::size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, which are the tag and the size field itself.
    // Offset 24 holds the sample rate and offset 40 the byte count of the data that follows.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(u32(24), 8000u);
    EXPECT_EQ(u32(40), pcm.samples.size() * 2);
    EXPECT_EQ(static_cast<std::int16_t>(wav[44] | wav[45] << 8), pcm.samples[0]);
}

}  // namespace
