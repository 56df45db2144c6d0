// TransitionSet: Begin starts every configured transition (tweens end at their targets, sounds play
// with their volume, after their delay), begins again without drift, and outlives nothing it touches.
#include <gtest/gtest.h>

#include "platform/anim/TransitionSet.hpp"
#include "platform/core/Scene.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/platform/anim/EngineFixture.hpp"

using platform::AudioClip;
using platform::Transition;
using platform::TransitionKind;
using platform::TransitionSet;

namespace {

// Base members are built first, so the engine and its scene already exist when these initialisers
// create objects. The set sits on marker, with cross as marker's child, so the tests can tell a
// transition that names a target from one that leaves it out.
struct TransitionSetTest : enginetest::EngineFixture {
    platform::GameObject* marker = Make("Marker");
    platform::GameObject* cross = Make("Cross", marker);
    TransitionSet* set = marker->AddComponent<TransitionSet>();

    // Designated initialisers have to follow the declaration order of Transition's fields: group,
    // kind, target, delay, duration and so on. Adding only records the transition; nothing runs
    // until Begin or BeginNamed.
    Transition& Add(Transition t) { return set->transitions.emplace_back(std::move(t)); }
};

TEST_F(TransitionSetTest, BeginStartsEveryTransitionAndEachEndsAtItsTarget) {
    auto* tint = cross->AddComponent<enginetest::Tinted>();
    auto* ghost = Make("Ghost", cross)->AddComponent<enginetest::Faded>();
    // No target is given, so this one acts on the object that owns the set: the scale is checked
    // on marker below.
    Add({.kind = TransitionKind::ScalePop,
         .duration = 0.25f,
         .from = glm::vec3(0.2f),
         .to = glm::vec3(1.5f)});
    // The delay is 8 steps and the move 16. After 0.25 s the move has run for 0.125 s, half its
    // length, so linear easing puts y at 1 of 2.
    Add({.kind = TransitionKind::MoveBy,
         .target = cross,
         .delay = 0.125f,
         .duration = 0.25f,
         .ease = platform::Ease::Linear,
         .amount = {0, 2, 0}});
    Add({.kind = TransitionKind::Rotate, .duration = 0.5f, .amount = {0, 0, 90}});
    // The fade names only cross, yet it has to reach both the Tinted on cross and the Faded on its
    // child Ghost, which takes an opacity and has no colour.
    Add({.kind = TransitionKind::Fade,
         .target = cross,
         .duration = 0.25f,
         .alphaFrom = 1.0f,
         .alphaTo = 0.25f});
    Add({.kind = TransitionKind::Sound, .clip = AudioClip::Coin, .volume = 0.4f});
    set->Begin();
    ASSERT_EQ(audio().playLog().size(), 1u) << "an undelayed sound plays at once";
    EXPECT_EQ(audio().playLog()[0].clip, AudioClip::Coin);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.4f);
    engine.Step(enginetest::kDt);
    EXPECT_TRUE(set->IsPlaying());
    EXPECT_EQ(cross->transform().localPosition(), glm::vec3(0.0f)) << "still waiting for its delay";
    // One step was already taken above, so taking it off here brings the total to exactly 0.25 s
    // (1 + 15 steps), the midpoint of the delayed move.
    Run(0.25f - enginetest::kDt);
    EXPECT_NEAR(cross->transform().localPosition().y, 1.0f, 1e-4f) << "linear, halfway";
    // The total is now 0.75 s, past the longest transition (the 0.5 s rotation), so the set must
    // report itself finished.
    Run(0.5f);
    EXPECT_FALSE(set->IsPlaying());
    EXPECT_EQ(marker->transform().localScale(), glm::vec3(1.5f));
    EXPECT_EQ(cross->transform().localPosition(), glm::vec3(0, 2, 0));
    EXPECT_NEAR(marker->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tint->rgba.a, 0.25f);
    EXPECT_FLOAT_EQ(ghost->alpha, 0.25f) << "a child that only fades fades too";
    // Still one entry: the sound played once at Begin and was not repeated by the later steps.
    EXPECT_EQ(audio().playLog().size(), 1u);
}

TEST_F(TransitionSetTest, DelayedSoundPlaysAfterItsDelayWithTheVolumeItHasThen) {
    Add({.kind = TransitionKind::Sound, .delay = 0.5f, .clip = AudioClip::Click, .volume = 1.0f});
    set->Begin();
    Run(0.25f);
    EXPECT_TRUE(audio().playLog().empty());
    // Changed after Begin but before the sound is due at 0.5 s. The log must show 0, not the
    // configured 1, which proves the volume is read when the sound plays. A volume of 0 still
    // makes an entry, unlike muting.
    set->SetSoundVolume(0.0f);  // the sound switch turned off meanwhile
    Run(0.5f);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.0f);
}

TEST_F(TransitionSetTest, MutedAudioPlaysNothing) {
    Add({.kind = TransitionKind::Sound, .clip = AudioClip::Coin, .volume = 1.0f});
    // Muted before Begin, because an undelayed sound plays inside Begin itself and a later mute
    // would come after it was logged.
    audio().SetMuted(true);
    set->Begin();
    Run(0.5f);
    EXPECT_TRUE(audio().playLog().empty());
}

TEST_F(TransitionSetTest, BeginningAgainMidwayDoesNotDrift) {
    // A recoil: out and back. Restarting it halfway must not leave the object displaced.
    Add({.kind = TransitionKind::MoveBy, .duration = 0.25f, .loops = 2, .yoyo = true, .amount = {0, 0, -1}});
    // One full recoil lasts two loops of 0.25 s, so each restart 0.125 s later falls in the middle
    // of the outward leg. A Begin that took the current position as its new start would add some
    // displacement at each of the five restarts.
    set->Begin();
    for (int shot = 0; shot < 5; ++shot) {
        Run(0.125f);
        set->Begin();
    }
    // Longer than the 0.5 s recoil, so the last restart has time to return to the start before z
    // is compared with 0.
    Run(1.0f);
    EXPECT_NEAR(marker->transform().localPosition().z, 0.0f, 1e-5f);
}

TEST_F(TransitionSetTest, BeginNamedStartsOnlyItsGroup) {
    Add({.group = "In",
         .kind = TransitionKind::ScalePop,
         .duration = 0.0f,
         .from = glm::vec3(0),
         .to = glm::vec3(2)});
    Add({.group = "Out", .kind = TransitionKind::SetActive, .target = cross, .active = false});
    set->BeginNamed("In");
    // A tween of zero duration needs just this one step to land on its target. The cross must stay
    // active, since its SetActive belongs to the other group.
    engine.Step(enginetest::kDt);
    EXPECT_EQ(marker->transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(cross->activeSelf());
    // No step follows: SetActive with no delay takes effect inside the call.
    set->BeginNamed("Out");
    EXPECT_FALSE(cross->activeSelf());
}

TEST_F(TransitionSetTest, TargetsAndTheSetItselfMayGoMidway) {
    Add({.kind = TransitionKind::MoveBy, .target = cross, .duration = 1.0f, .amount = {1, 0, 0}});
    Add({.kind = TransitionKind::Sound, .delay = 0.5f, .clip = AudioClip::Hit});
    set->Begin();
    Run(0.25f);
    // The move on cross is a quarter done here. The steps that follow must cope with a tween whose
    // target is gone.
    engine.world().Destroy(cross);
    Run(0.125f);
    // 0.375 s after Begin, so the sound due at 0.5 s is still waiting. The last run goes well past
    // that time to show that it never plays.
    engine.world().Destroy(set);
    Run(1.0f);
    EXPECT_TRUE(audio().playLog().empty()) << "the delayed sound went with its set";
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TransitionSetTest, BeginOnEnableAndSceneFileData) {
    // The object is saved inactive, so loading it must not begin the set. Kinds, eases and clips
    // are given by name, and clip names are lower case.
    dir.Write("Scenes/Gem.scene.json", R"({"objects": [{"name": "Gem", "active": false, "components": [
      {"type": "TransitionSet", "fields": {"beginOnEnable": true, "transitions": [
        {"kind": "Sound", "clip": "coin", "volume": 0.6},
        {"kind": "ScalePop", "duration": 0.25, "ease": "OutQuad", "from": [0, 0, 0], "to": [1, 2, 1]}]}}]}]})");
    platform::Scene* s = engine.world().LoadSceneNow("Scenes/Gem");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(audio().playLog().empty());
    platform::GameObject* gem = s->Find("Gem");
    // Activation enables the component, and beginOnEnable starts the set within this call: the
    // sound is in the log before any step.
    gem->SetActive(true);
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_FLOAT_EQ(audio().playLog()[0].volume, 0.6f);
    Run(0.5f);
    EXPECT_EQ(gem->transform().localScale(), glm::vec3(1, 2, 1));
}

}  // namespace
