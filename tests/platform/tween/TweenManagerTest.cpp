// Single tweens: timing, loops, controls, relative mode, punch, rotation and owner lifetimes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Transform.hpp"
#include "tests/platform/tween/TweenFixture.hpp"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::TweenHandle;
using tweentest::kDt;
using tweentest::TweenFixture;

// Drives a tween manager through the shared fixture and compares what the tweens write, the
// callbacks they fire and the state of their handles with results worked out by hand. A test
// creates a tween, lets time pass with Run or Step, then reads the tweened variable or acts
// through the handle. Creation writes nothing; the start value is read once the tween begins to
// play, so the order of assignments and steps matters. Two tables cover looping and completing
// early, and the later tests cover punches, rotation, owners that go away, callbacks that change
// the manager during a step, and handles that outlive their tween.
struct LoopCase {
    const char* name;
    // Counts passes, not extra repeats: a yoyo with 2 goes out and back and is done after 2 s. -1
    // never ends.
    int loops;
    LoopType type;
    float at;
    // For the endless yoyo at 3.25 s, three loops are over and the fourth runs backward; a quarter
    // of it brings 10 down by 2.5 to 7.5.
    float expected;
    // Whether the whole tween is over by then. A two-loop yoyo at 1.0 s stands at 10 but has one
    // leg left, so it is not complete.
    bool complete;
};

// 0 -> 10 over 1 s per loop, linear.
const LoopCase kLoopCases[] = {
    {"single loop halfway", 1, LoopType::Restart, 0.5f, 5.0f, false},
    {"single loop at end", 1, LoopType::Restart, 1.0f, 10.0f, true},
    {"single loop long after", 1, LoopType::Restart, 3.0f, 10.0f, true},
    {"yoyo out", 2, LoopType::Yoyo, 1.0f, 10.0f, false},
    {"yoyo coming back", 2, LoopType::Yoyo, 1.5f, 5.0f, false},
    {"yoyo back at start", 2, LoopType::Yoyo, 2.0f, 0.0f, true},
    {"yoyo odd count ends out", 3, LoopType::Yoyo, 3.0f, 10.0f, true},
    {"restart second loop", 3, LoopType::Restart, 1.25f, 2.5f, false},
    {"restart ends at end", 3, LoopType::Restart, 5.0f, 10.0f, true},
    {"endless yoyo on a backward loop", -1, LoopType::Yoyo, 3.25f, 7.5f, false},
    {"endless restart much later", -1, LoopType::Restart, 1000.25f, 2.5f, false},
};

// Adds a table row to the fixture. Each row runs as a separate test with a newly made fixture, so
// no tween carries over.
class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueFollowsTheLoops) {
    const LoopCase& c = GetParam();
    int completions = 0;
    FloatTo(10.0f,
            {.duration = 1.0f, .ease = Ease::Linear, .loops = c.loops, .loopType = c.type, .onComplete = [&] {
                 ++completions;
             }});
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    // A count rather than a flag, so that a repeated callback shows: the row that runs a 1 s tween
    // for 3 s must still end with one completion.
    EXPECT_EQ(completions, c.complete ? 1 : 0);
}

// Without a name generator the tests are numbered by row position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, TweenLoops, ::testing::ValuesIn(kLoopCases));

TEST_F(TweenFixture, YoyoEndsExactlyOnTheStartValue) {
    value = 0.3f;
    FloatTo(0.7f, {.duration = 0.1f, .loops = 2, .loopType = LoopType::Yoyo});
    // The two legs take 0.2 s and 20 steps give about 0.33 s, so the tween has finished. Neither
    // 1/60 nor 0.1 is exact in binary, so the end is not bound to fall on a step.
    for (int i = 0; i < 20; ++i) tweens.Step(1.0f / 60.0f);
    // Exact on purpose: the last write has to be the captured start itself, not an interpolation
    // that lands a rounding error away from 0.3.
    EXPECT_EQ(value, 0.3f);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, {.duration = 1.0f});
    Run(0.5f);
    // Out-quad is 1 - (1 - t)^2, which at t = 0.5 gives 0.75. Linear would give 0.5 and in-quad
    // 0.25, so the value tells the eases apart.
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenFixture, StartValueIsCapturedWhenTheDelayEnds) {
    FloatTo(10.0f, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear});
    Run(0.25f);
    EXPECT_EQ(value, 0.0f);
    value = 4.0f;  // moved by someone else while the tween waits
    // This brings the time to exactly 0.5 s, the end of the delay. The start is read now and is 4,
    // so the tween leaves the value where the other writer put it.
    Run(0.25f);
    EXPECT_EQ(value, 4.0f);
    Run(0.5f);
    // Halfway from 4 to 10 is 7. A start read at creation, when the value was 0, would give 5.
    EXPECT_NEAR(value, 7.0f, 1e-5f);
}

TEST_F(TweenFixture, ZeroDurationCompletesOnTheFirstStep) {
    int completions = 0;
    // No duration is given, so this also pins the default to zero. Even then nothing is written
    // until the manager steps.
    FloatTo(3.0f, {.onComplete = [&] { ++completions; }});
    EXPECT_EQ(value, 0.0f);
    tweens.Step(kDt);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RestartReappliesTheCapturedStartAndPlaysTheDelayAgain) {
    value = 2.0f;
    // autoKill is off so that the tween stays restartable whatever its progress. After 1 s, half
    // of it spent in the delay, the tween is halfway from 2 to 10, at 6.
    TweenHandle h =
        FloatTo(10.0f, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear, .autoKill = false});
    Run(1.0f);
    EXPECT_NEAR(value, 6.0f, 1e-5f);
    // Restart writes the captured start at once, without waiting for a step.
    h.Restart();
    EXPECT_EQ(value, 2.0f);
    value = 50.0f;  // the delay runs again and the start stays the one captured first
    Run(0.5f);
    // When the delay ends the tween writes its first captured start over the 50. Had it captured
    // again, the value would be 50 here and 30 after the next half second.
    EXPECT_EQ(value, 2.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 6.0f, 1e-5f);
}

TEST_F(TweenFixture, RestartAfterCompletionNeedsAutoKillOff) {
    int completions = 0;
    TweenHandle kept =
        FloatTo(1.0f, {.duration = 0.5f, .autoKill = false, .onComplete = [&] { ++completions; }});
    Run(1.0f);
    // Complete and playing are separate states: a finished tween kept by autoKill off is still
    // there, but no longer advances.
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    kept.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(kept.IsPlaying());
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);

    TweenHandle gone = FloatTo(5.0f, {.duration = 0.5f});
    Run(1.0f);
    EXPECT_FALSE(gone.IsActive());
    // The finished tween was removed, so its handle is dead. If this still reached it, the value
    // would fall back to its start of 1 instead of staying at 5.
    gone.Restart();
    Run(0.25f);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenFixture, PauseHoldsTheValueAndPlayResumes) {
    TweenHandle h = FloatTo(10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    Run(0.25f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // Time that passes during a pause is not owed later: after Play another 0.25 s makes 0.5 s in
    // all, hence 5 and not 10.
    Run(1.0f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    h.Play();
    Run(0.25f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);

    float other = 0.0f;
    // A tween created paused waits for Play and then runs its full duration, however long it has
    // been waiting.
    TweenHandle paused = tweens.To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1.0f,
                                          {.duration = 0.5f, .paused = true});
    Run(1.0f);
    EXPECT_EQ(other, 0.0f);
    paused.Play();
    Run(0.5f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenFixture, KillLeavesTheValueAndSkipsTheCompletion) {
    TweenHandle h = FloatTo(
        10.0f,
        {.duration = 1.0f, .ease = Ease::Linear, .onComplete = Note("complete"), .onKill = Note("kill")});
    Run(0.5f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    Run(1.0f);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    // Only the kill callback is heard; a plain Kill does not count as a completion.
    EXPECT_EQ(events, (std::vector<std::string>{"kill"}));
    // Both calls go to a killed tween. Had either worked, the value would have moved to 0 or 10.
    h.Restart();
    h.Complete();
    EXPECT_NEAR(value, 5.0f, 1e-5f);
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndFirst) {
    TweenHandle h =
        FloatTo(10.0f, {.duration = 1.0f, .onComplete = Note("complete"), .onKill = Note("kill")});
    Run(0.25f);
    // Passing true completes the tween before killing it: the end value is written, then the
    // completion is reported, then the kill.
    h.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
}

// One row for Complete(): how the tween is set up, how long it runs before the call, and the value
// it must jump to.
struct CompleteCase {
    const char* name;
    int loops;
    LoopType type;
    float delay;
    float runFirst;
    // The end of the last loop, or of the current one if the loops are endless. An endless yoyo
    // 1.5 s in is on its way back, so it ends at 0.
    float expected;
};

// 0 -> 10 over 1 s per loop.
const CompleteCase kCompleteCases[] = {
    {"halfway", 1, LoopType::Restart, 0.0f, 0.5f, 10.0f},
    {"inside the delay", 1, LoopType::Restart, 1.0f, 0.5f, 10.0f},
    {"before any step", 1, LoopType::Restart, 0.0f, 0.0f, 10.0f},
    {"yoyo with an even count ends at the start", 2, LoopType::Yoyo, 0.0f, 0.5f, 0.0f},
    {"endless ends its current loop", -1, LoopType::Restart, 0.0f, 2.5f, 10.0f},
    {"endless yoyo on a backward loop", -1, LoopType::Yoyo, 0.0f, 1.5f, 0.0f},
};

// Each row of kCompleteCases gets its own test and its own manager.
class TweenComplete : public TweenFixture, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(TweenComplete, JumpsToTheEndAndFiresOnce) {
    const CompleteCase& c = GetParam();
    int completions = 0;
    TweenHandle h = FloatTo(
        10.0f, {.duration = 1.0f, .delay = c.delay, .loops = c.loops, .loopType = c.type, .onComplete = [&] {
                    ++completions;
                }});
    Run(c.runFirst);
    h.Complete();
    // Compared exactly, since a jump has to write the end value itself and not something close to
    // it.
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // autoKill is on by default, so the first Complete removed the tween. Neither a second call
    // nor more stepping may fire the callback again.
    h.Complete();
    Run(1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenComplete, ::testing::ValuesIn(kCompleteCases));

TEST_F(TweenFixture, RelativeAddsTheAmountToTheStart) {
    value = 3.0f;
    FloatTo(-150.0f, {.duration = 0.5f, .relative = true});
    Run(0.5f);
    // 3 + -150 = -147; taken as an absolute target the tween would end at -150.
    EXPECT_EQ(value, -147.0f);
}

// A scale punch done as a relative yoyo: one started during another starts from the enlarged scale
// and returns to it, not to the scale before the first.
TEST_F(TweenFixture, OverlappingRelativeYoyoReturnsToItsOwnStart) {
    // The duration is per leg: 0.125 s out and 0.125 s back, 0.25 s in all.
    const platform::TweenSettings punch{
        .duration = 0.125f, .ease = Ease::Linear, .loops = 2, .loopType = LoopType::Yoyo, .relative = true};
    ScaleTo(glm::vec3(1.2f), punch);
    Run(0.0625f);
    // Halfway up the first leg: 1 + 1.2 * 0.5 = 1.6.
    EXPECT_NEAR(scale.x, 1.6f, 1e-5f);
    ScaleTo(glm::vec3(1.2f), punch);
    // The second captures its start on its first step, just after the first has reached its peak 2.2.
    Run(0.0625f);
    EXPECT_NEAR(scale.x, 2.2f + 0.6f, 1e-5f);
    // Both tweens are over by now. The first wrote its own start of 1.0 on finishing, but the
    // second was still running and applies after it, so the final value is the second's start,
    // 2.2.
    Run(0.5f);
    EXPECT_NEAR(scale.x, 2.2f, 1e-5f);
    EXPECT_EQ(scale.x, scale.z);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, PunchSwingsAndReturnsExactlyToItsStart) {
    // Three different components, and no punch on z, so a return to a single shared value or a
    // write to the wrong axis would show.
    scale = glm::vec3(1.0f, 2.0f, 0.5f);
    const glm::vec3 start = scale;
    const glm::vec3 punch(0.2f, 0.2f, 0.0f);
    float largest = 0.0f;
    bool wentBelow = false;
    // onStep runs after the step has written the value, so the lambda sees each new scale. It
    // records the widest swing outward and whether the scale ever passes below its start.
    tweens.Punch([this] { return scale; }, [this](const glm::vec3& v) { scale = v; },
                 {.punch = punch, .vibrato = 5, .elasticity = 1.0f},
                 {.duration = 0.5f, .onStep = [&] {
                      largest = std::max(largest, scale.x - start.x);
                      wentBelow = wentBelow || scale.x < start.x - 0.01f;
                  }});
    for (int i = 0; i < 40; ++i) tweens.Step(1.0f / 60.0f);
    EXPECT_EQ(scale, start);
    EXPECT_GT(largest, 0.1f);
    // The punch amount is the limit of the swing; the small margin covers rounding in the
    // subtraction.
    EXPECT_LE(largest, punch.x + 1e-6f);
    // With elasticity 1 the swing goes past the start to the other side, unlike in the next test,
    // where it is 0.
    EXPECT_TRUE(wentBelow);
}

TEST_F(TweenFixture, PunchWithoutElasticityStaysOnThePunchSide) {
    bool wentBelow = false;
    tweens.Punch([this] { return scale; }, [this](const glm::vec3& v) { scale = v; },
                 {.punch = glm::vec3(0.0f, 0.3f, 0.0f), .vibrato = 4, .elasticity = 0.0f},
                 {.duration = 0.4f, .loops = 2, .onStep = [&] { wentBelow = wentBelow || scale.y < 1.0f; }});
    // Two loops of 0.4 s end at 0.8 s, so the punch is over and the scale must be exactly back at
    // its start.
    Run(1.0f);
    EXPECT_FALSE(wentBelow);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST_F(TweenFixture, RotationTakesTheShortestArcOrSpinsBeyond360) {
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    auto get = [&] { return q; };
    auto set = [&](const glm::quat& v) { q = v; };
    const auto yawDegrees = [&] { return platform::Transform::QuatToEuler(q).y; };

    // 0 -> 270 the short way is -90: halfway sits at -45, that is 315.
    tweens.RotateEuler(get, set, glm::vec3(0.0f, 270.0f, 0.0f), {.duration = 1.0f, .ease = Ease::Linear});
    Run(0.5f);
    EXPECT_NEAR(yawDegrees(), 315.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(yawDegrees(), 270.0f, 1e-3f);

    // Euler angles use the Transform's order: (10, -3, 0) lands on what the Transform calls (10, 357, 0).
    tweens.RotateEuler(get, set, glm::vec3(10.0f, -3.0f, 0.0f), {.duration = 0.25f});
    Run(0.25f);
    const glm::vec3 e = platform::Transform::QuatToEuler(q);
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 357.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);

    // A relative full turn passes through the half turn and comes home.
    q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float angleAtHalf = 0.0f;
    tweens.RotateEuler(get, set, glm::vec3(0.0f, 360.0f, 0.0f),
                       {.duration = 1.0f, .ease = Ease::Linear, .relative = true},
                       platform::RotateMode::Beyond360);
    Run(0.5f);
    angleAtHalf = glm::degrees(glm::angle(q));
    Run(0.5f);
    EXPECT_NEAR(angleAtHalf, 180.0f, 1e-2f);
    EXPECT_NEAR(glm::abs(q.w), 1.0f, 1e-5f);
}

TEST_F(TweenFixture, ColourTweensAllFourChannels) {
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    tweens.To<glm::vec4>([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                         glm::vec4(0.0f, 0.5f, 1.0f, 0.0f), {.duration = 1.0f, .ease = Ease::Linear});
    Run(0.5f);
    EXPECT_NEAR(colour.x, 0.5f, 1e-5f);
    // Each channel has its own end value, so swapped channels would show: from 1 to 0.5 the middle
    // is 0.75, from 1 to 0 it is 0.5.
    EXPECT_NEAR(colour.y, 0.75f, 1e-5f);
    EXPECT_NEAR(colour.w, 0.5f, 1e-5f);
}

TEST_F(TweenFixture, OwnerGoneStopsTheTweenWithoutTouchingTheValue) {
    auto owner = std::make_unique<platform::Object>();
    int writes = 0;
    TweenHandle h = tweens.To<float>(
        [this] { return value; },
        [&](const float& v) {
            ++writes;
            value = v;
        },
        10.0f,
        {.duration = 1.0f, .owner = owner.get(), .onComplete = Note("complete"), .onKill = Note("kill")});
    Run(0.25f);
    const int writesBefore = writes;
    const float valueBefore = value;
    owner.reset();
    // The handle reports the tween as gone as soon as the owner is destroyed, before the manager
    // takes another step.
    EXPECT_FALSE(h.IsActive());
    h.Complete();
    h.Restart();
    Run(2.0f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(value, valueBefore);
    // Neither callback fires, not even onKill, since callbacks may reach into the owner that no
    // longer exists.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, PausedTweenOfAGoneOwnerIsReclaimed) {
    auto owner = std::make_unique<platform::Object>();
    FloatTo(1.0f, {.duration = 1.0f, .paused = true, .owner = owner.get()});
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    owner.reset();
    // A paused tween does not advance, but a step must still look at its owner; otherwise it would
    // stay in the manager for good.
    tweens.Step(kDt);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensDuringStep) {
    // Both handles are declared before the tween is made because its callback captures them by
    // reference and they are assigned only afterwards.
    TweenHandle victim;
    TweenHandle self;
    float spawned = 0.0f;
    int spawnedWrites = 0;
    self = FloatTo(10.0f, {.duration = 1.0f, .ease = Ease::Linear, .onStep = [&] {
                               // At 10 per second the first 0.0625 s step gives 0.625 and returns
                               // here; the second gives 1.25 and goes on. The tween then kills
                               // itself, so the rest runs once.
                               if (value < 1.0f) return;
                               victim.Kill();
                               self.Kill();
                               tweens.To<float>([&] { return spawned; },
                                                [&](const float& v) {
                                                    ++spawnedWrites;
                                                    spawned = v;
                                                },
                                                1.0f, {.duration = 0.125f});
                           }});
    victim = ScaleTo(glm::vec3(5.0f), {.duration = 1.0f});
    Run(0.125f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(self.IsActive());
    const glm::vec3 scaleAtKill = scale;
    // The tween made inside the step waits for the next one.
    EXPECT_EQ(spawnedWrites, 0);
    tweens.Step(kDt);
    EXPECT_EQ(spawnedWrites, 1);
    Run(0.25f);
    EXPECT_EQ(spawned, 1.0f);
    EXPECT_EQ(scale, scaleAtKill);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, CompletionCallbackMayRestartItsOwnTween) {
    int completions = 0;
    TweenHandle h;
    h = FloatTo(1.0f, {.duration = 0.25f, .ease = Ease::Linear, .onComplete = [&] {
                           // Restarts after the first and second completions, so the tween
                           // finishes at 0.25, 0.5 and 0.75 s. The restart has to win over the
                           // automatic kill that would otherwise follow the completion.
                           if (++completions < 3) h.Restart();
                       }});
    Run(0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(value, 0.0f);  // restarted from within its completion
    Run(1.0f);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenFixture, LaterTweensOnTheSamePropertyWin) {
    FloatTo(10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    Run(0.25f);
    FloatTo(-10.0f, {.duration = 1.0f, .ease = Ease::Linear});
    // The first tween alone would be at 5 by now. The second has made a quarter of its way from
    // 3.125 to -10, which gives about -0.156.
    Run(0.25f);
    // The second captured 3.125 (the first's value on that step) and applies after the first.
    EXPECT_NEAR(value, 3.125f + (-10.0f - 3.125f) * 0.25f, 1e-5f);
}

TEST_F(TweenFixture, DeadHandlesDoNothing) {
    // A handle that never belonged to a tween accepts the same calls as one whose tween has ended.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    none.Restart();

    TweenHandle first = FloatTo(1.0f, {.duration = 0.125f});
    Run(0.25f);
    // The next tween reuses the freed slot; the old handle must not reach it.
    TweenHandle second = FloatTo(5.0f, {.duration = 1.0f});
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first == second);

    // Declared outside the block so that it outlives the manager it came from.
    TweenHandle orphan;
    {
        platform::TweenManager local;
        float v = 0.0f;
        orphan = local.To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, {.duration = 1.0f});
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    // Completing here would call a setter that refers to the local v, which no longer exists, so
    // the handle has to notice that its manager is gone.
    orphan.Kill(true);
}

TEST_F(TweenFixture, MissingAccessorGivesADeadHandle) {
    // Without a getter there is no way to read a start value, so no tween is made and the manager
    // stays empty.
    TweenHandle h =
        tweens.To<float>(nullptr, [this](const float& v) { value = v; }, 1.0f, {.duration = 1.0f});
    EXPECT_FALSE(h.IsActive());
    Run(0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
