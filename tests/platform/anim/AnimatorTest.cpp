// Animator: triggers move the state machine, entry callbacks fire once per entry, clips pose the
// object (held at the end, wrapped when looping, colour through Tintable), scene files carry the data.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/anim/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "tests/platform/anim/EngineFixture.hpp"

using platform::AnimationClip;
using platform::AnimationTrack;
using platform::Animator;
using platform::AnimatorState;

namespace {

// Builds a clip around a single track. No length is passed in: a clip ends at its last key, so
// Recoil and Draw run 0.5 s and one turn of Sway takes 1 s.
AnimationClip Clip(std::string name, bool loop, AnimationTrack track) {
    AnimationClip c;
    c.name = std::move(name);
    c.loop = loop;
    c.tracks.push_back(std::move(track));
    return c;
}

// A weapon-like machine: Idle (looping sway) -Fire-> Fire (once, recoil) -> back to Idle; TakeOut
// from any state (once) -> Idle.
struct AnimatorTest : enginetest::EngineFixture {
    // Recoil's track path "Barrel" is looked up from the animator's object, so the barrel has to
    // be a child of the gun. Tracks without a path pose the gun itself.
    platform::GameObject* gun = Make("Gun");
    platform::GameObject* barrel = Make("Barrel", gun);
    Animator* anim = nullptr;
    // Entry counts by state name. Reading a state that was never entered inserts and returns 0.
    std::map<std::string, int> entries;

    void SetUp() override {
        anim = gun->AddComponent<Animator>();
        // Sway turns 40 degrees in its one second, so the y angle at t seconds into the loop is 40
        // * t.
        anim->clips.push_back(Clip("Sway", true, {.rotation = {{0.0f, {0, 0, 0}}, {1.0f, {0, 40, 0}}}}));
        anim->clips.push_back(Clip(
            "Recoil", false,
            {.path = "Barrel", .position = {{0.0f, {0, 0, 0}}, {0.25f, {0, 0, -1}}, {0.5f, {0, 0, -0.5f}}}}));
        anim->clips.push_back(Clip("Draw", false, {.scale = {{0.0f, {0, 0, 0}}, {0.5f, {2, 2, 2}}}}));
        // The order matters: with no default state named, the first step enters the first entry,
        // Idle, and tests below reach into states[0], states[2] and clips[0] by index.
        anim->states = {
            AnimatorState{.name = "Idle", .clip = "Sway", .transitions = {{"Fire", "Fire"}}},
            AnimatorState{
                .name = "Fire", .clip = "Recoil", .transitions = {{"Fire", "Fire"}}, .next = "Idle"},
            AnimatorState{.name = "TakeOut", .clip = "Draw", .next = "Idle"},
        };
        anim->anyState = {{"TakeOut", "TakeOut"}};
        // Registered without a state name, so it counts entries into every state.
        anim->OnStateEnter([this](const std::string& s) { ++entries[s]; });
    }
};

TEST_F(AnimatorTest, TriggerMovesTheStateAndEachEntryCallsBackOnce) {
    EXPECT_EQ(anim->currentState(), "");
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(entries["Idle"], 1);
    anim->SetTrigger("Fire");
    // Fire has a transition to itself, so a second stored trigger would enter Fire again and raise
    // its count to 2.
    anim->SetTrigger("Fire");  // arming twice is still one trigger
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Fire");
    EXPECT_FALSE(anim->IsTriggerSet("Fire"));
    Run(0.25f);
    EXPECT_EQ(entries["Fire"], 1);
    EXPECT_EQ(entries["Idle"], 1);
    // 0.25 s plus 0.5 s is past Recoil's 0.5 s end.
    Run(0.5f);  // the once-clip ends and `next` returns to Idle
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(entries["Idle"], 2);
    EXPECT_EQ(entries["Fire"], 1);
}

TEST_F(AnimatorTest, AnyStateTransitionWinsAndUnusedTriggersStayArmed) {
    engine.Step(enginetest::kDt);
    // Idle lists no TakeOut transition of its own, so only the any-state list can take this
    // trigger.
    anim->SetTrigger("TakeOut");
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "TakeOut");
    anim->SetTrigger("Fire");  // TakeOut has no Fire transition: the trigger waits
    // Draw needs 0.5 s; the two extra frames leave room for the return to Idle and then for the
    // waiting trigger to be taken.
    Run(0.5f + 2 * enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Fire") << "back in Idle, the waiting Fire trigger is taken";
}

TEST_F(AnimatorTest, OnceClipHoldsItsEndPose) {
    engine.Step(enginetest::kDt);
    anim->SetTrigger("TakeOut");
    engine.Step(enginetest::kDt);
    EXPECT_EQ(gun->transform().localScale(), glm::vec3(0.0f)) << "entering poses the clip's start";
    Run(0.25f);
    // 0.25 s is half of Draw's 0.5 s, so the scale is halfway from 0 to 2.
    EXPECT_NEAR(gun->transform().localScale().x, 1.0f, 1e-5f);
    // The edit lands while TakeOut is already playing, so `next` has to be read when the clip
    // ends, not on entry.
    anim->states[2].next.clear();  // stay in TakeOut once done
    Run(1.0f);
    EXPECT_EQ(anim->currentState(), "TakeOut");
    EXPECT_EQ(gun->transform().localScale(), glm::vec3(2.0f));
}

TEST_F(AnimatorTest, TrackPathsDriveChildrenAndLoopsWrap) {
    engine.Step(enginetest::kDt);
    anim->SetTrigger("Fire");
    engine.Step(enginetest::kDt);
    Run(0.375f);  // halfway between the keys at 0.25 and 0.5
    // Halfway from -1 to -0.5 is -0.75.
    EXPECT_NEAR(barrel->transform().localPosition().z, -0.75f, 1e-5f);
    anim->Play("Idle");
    Run(1.25f);  // a 1 s loop, so the pose of 0.25 s
    EXPECT_NEAR(gun->transform().localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(AnimatorTest, PerStateCallbacksAndOwnersThatDied) {
    int fires = 0, owned = 0;
    anim->OnStateEnter("Fire", [&](const std::string&) { ++fires; });
    // The component serves only as an owner whose lifetime the callback is tied to.
    auto* owner = Make("Listener")->AddComponent<enginetest::Tinted>();
    anim->OnStateEnter([&](const std::string&) { ++owned; }, owner->identity());
    engine.Step(enginetest::kDt);
    EXPECT_EQ(owned, 1);
    engine.world().Destroy(&owner->gameObject());
    // Lets a frame pass after the destroy, so the owner is gone before the next state entry.
    engine.Step(enginetest::kDt);
    anim->SetTrigger("Fire");
    engine.Step(enginetest::kDt);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(owned, 1) << "a callback whose owner is gone is not called";
}

TEST_F(AnimatorTest, DisabledAnimatorIgnoresTriggersAndRestartsFromTheDefaultState) {
    engine.Step(enginetest::kDt);
    anim->SetTrigger("TakeOut");
    engine.Step(enginetest::kDt);
    gun->SetActive(false);
    anim->SetTrigger("Fire");
    gun->SetActive(true);
    // Checked before the next step, which could otherwise have consumed the trigger and hidden
    // that it was armed.
    EXPECT_FALSE(anim->IsTriggerSet("Fire"));
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Idle");
    // One entry from the first step and one from the restart; the interrupted TakeOut is not
    // resumed.
    EXPECT_EQ(entries["Idle"], 2);
}

TEST_F(AnimatorTest, CallbackMayArmATriggerOrEnterAnotherState) {
    anim->OnStateEnter("Idle", [this](const std::string&) { anim->SetTrigger("Fire"); });
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Fire") << "armed during the default entry, taken in the same Update";
    // Added while Fire is already the current state, so it first runs when Play enters Fire again.
    // That callback calls Play from inside Play, and the inner state must stand once the outer
    // call returns.
    anim->OnStateEnter("Fire", [this](const std::string&) { anim->Play("TakeOut"); });
    anim->Play("Fire");
    EXPECT_EQ(anim->currentState(), "TakeOut");
}

TEST_F(AnimatorTest, ColourKeysReachTintables) {
    auto* tint = gun->AddComponent<enginetest::Tinted>();
    // Sway's one track now carries rotation and colour together. The keys go in before the first
    // step, so Idle starts with them.
    anim->clips[0].tracks[0].color = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    // The extra frame is the one that enters Idle at time 0; the 0.5 s after it reach the middle
    // of both keys.
    Run(0.5f + enginetest::kDt);
    EXPECT_NEAR(tint->rgba.r, 0.5f, 1e-5f);
    EXPECT_NEAR(tint->rgba.b, 0.5f, 1e-5f);
    EXPECT_NEAR(tint->rgba.a, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateNamesChangeNothing) {
    engine.Step(enginetest::kDt);
    EXPECT_FALSE(anim->Play("Reload"));
    // Unlike the Play call above, this transition's trigger does get armed, but its target names
    // no state, so Idle must stay current.
    anim->states[0].transitions.push_back({"Reload", "Reload"});
    anim->SetTrigger("Reload");
    engine.Step(enginetest::kDt);
    EXPECT_EQ(anim->currentState(), "Idle");
}

// Files cannot hold such a speed; one set in code runs the state's clock past any float, and the pose
// stays one of the clip's instead of a read past its keys.
TEST_F(AnimatorTest, AClockPastAnyFloatHoldsAPoseOfTheClip) {
    // The largest float is about 3.4e38, so two seconds at this speed would already overflow a
    // plain float clock.
    anim->states[0].speed = 3e38f;
    engine.Step(enginetest::kDt);
    ASSERT_EQ(anim->currentState(), "Idle");
    for (int i = 0; i < 4; ++i) engine.Step(1.0f);
    EXPECT_TRUE(std::isfinite(anim->stateTime()));
    const float y = gun->transform().localEulerAngles().y;
    EXPECT_TRUE(std::isfinite(y));
    // Where in the loop the clock ends up is left open; the angle only has to lie within Sway's 0
    // to 40 degrees, give or take rounding.
    EXPECT_GE(y, -1e-3f);
    EXPECT_LE(y, 40.0f + 1e-3f);
}

// A bare fixture without the gun's machine, so clips, states and transitions come from the scene
// file alone.
struct AnimatorScene : enginetest::EngineFixture {};

TEST_F(AnimatorScene, AnimatorComesFromSceneFiles) {
    // Pop sets no loop flag and must play once, or `next` would not bring it back to Rest. Rest
    // has no clip at all.
    dir.Write("Scenes/Anim.scene.json", R"({"objects": [{"name": "Marker", "components": [{"type": "Animator",
      "fields": {
        "clips": [{"name": "Pop", "tracks": [{"scale": [{"time": 0.5, "value": [3, 3, 3]}, {"time": 0, "value": [1, 1, 1]}]}]}],
        "states": [{"name": "Rest"}, {"name": "Pop", "clip": "Pop", "next": "Rest"}],
        "anyState": [{"trigger": "Hit", "to": "Pop"}],
        "defaultState": "Rest" }}]}]})");
    platform::Scene* s = engine.world().LoadSceneNow("Scenes/Anim");
    ASSERT_NE(s, nullptr);
    auto* a = s->Find("Marker")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    engine.Step(enginetest::kDt);
    EXPECT_EQ(a->currentState(), "Rest");
    a->SetTrigger("Hit");
    Run(0.25f + enginetest::kDt);  // keys listed out of order are sorted
    EXPECT_EQ(a->currentState(), "Pop");
    // One frame enters Pop at time 0, then 0.25 s is half of its 0.5 s, so the scale is halfway
    // from 1 to 3.
    EXPECT_NEAR(a->gameObject().transform().localScale().x, 2.0f, 1e-5f);
    // This brings Pop to 0.75 s, past its last key at 0.5 s.
    Run(0.5f);
    EXPECT_EQ(a->currentState(), "Rest");
}

}  // namespace
