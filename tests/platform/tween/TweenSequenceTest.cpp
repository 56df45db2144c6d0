// Sequences: placement on the timeline, callbacks, loops, restart, kill and long steps.
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/tween/TweenFixture.hpp"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::SequenceHandle;
using platform::TweenHandle;
using tweentest::kDt;
using tweentest::TweenFixture;

// Checks how sequences place tweens and callbacks on one timeline and drive them from there.
// Children are first created on the manager like ordinary tweens, then handed to a sequence before
// it starts playing; from then on the sequence alone moves, pauses, rewinds and kills them. The
// fixture's value and scale plus a second float let a test watch several children at once, and
// named notes in events record the order of callbacks. Several tests use one long step as well as
// short ones, because children must hand over correctly even when they all fall inside a single
// step.
class SequenceTest : public TweenFixture {
protected:
    float other = 0.0f;

    TweenHandle OtherTo(float end, platform::TweenSettings s) {
        return tweens.To<float>([this] { return other; }, [this](const float& v) { other = v; }, end,
                                std::move(s));
    }
};

TEST_F(SequenceTest, AppendedTweensPlayInOrderWithTheirDelays) {
    // The timeline: the first child runs from 0 to 1, the second waits from 1 to 1.5 and runs
    // until 2.5, and the callback sits at 2.5, where the sequence ends.
    SequenceHandle seq = tweens.Sequence({.onComplete = Note("seq")});
    seq.Append(FloatTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear, .onComplete = Note("a")}))
        .Append(
            OtherTo(1.0f, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear, .onComplete = Note("b")}))
        .AppendCallback(Note("callback"));
    Run(0.5f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(other, 0.0f);
    Run(0.75f);  // 1.25: the second waits out its delay
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 0.0f);
    Run(0.75f);  // 2.0
    EXPECT_NEAR(other, 0.5f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    Run(0.5f);
    EXPECT_EQ(other, 1.0f);
    // Three events fall on the same moment, and their order is fixed: the child's completion, the
    // callback appended after it, then the sequence's own completion.
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "callback", "seq"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, JoinInsertAndIntervalPlaceChildren) {
    SequenceHandle seq = tweens.Sequence({.onComplete = Note("seq")});
    // Join starts its tween together with the last appended one, at 1.0, and does not wait for it.
    // Insert and InsertCallback take times counted from the start of the sequence.
    seq.Append(FloatTo(1.0f, {.duration = 0.5f, .ease = Ease::Linear}))
        .AppendInterval(0.5f)
        .Append(OtherTo(1.0f, {.duration = 0.5f, .ease = Ease::Linear}))
        .Join(ScaleTo(glm::vec3(3.0f), {.duration = 1.0f, .ease = Ease::Linear}))
        .InsertCallback(0.25f, Note("at 0.25"))
        .Insert(0.0f,
                tweens.To<float>([] { return 0.0f; }, [this](const float&) { events.push_back("insert"); },
                                 1.0f, {.duration = 0.0f}));
    Run(0.25f);
    // Time decides the order, not the order of the calls: the tween inserted at 0 was added last
    // but plays first. With no duration it writes once, hence a single entry.
    EXPECT_EQ(events, (std::vector<std::string>{"insert", "at 0.25"}));
    Run(0.75f);  // 1.0: the interval is over, other and scale begin together
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(scale, glm::vec3(1.0f));
    Run(0.5f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_NEAR(scale.x, 2.0f, 1e-5f);
    // The appended tween ended at 1.5, but the joined one lasts until 2.0, and the sequence lasts
    // as long as its latest child.
    EXPECT_TRUE(seq.IsActive());
    Run(0.5f);
    EXPECT_EQ(scale, glm::vec3(3.0f));
    EXPECT_EQ(events.back(), "seq");
}

// The hint slide: in to 0, wait, out to -width, both on the same property.
TEST_F(SequenceTest, ChainedTweensOnOnePropertyHandOverEvenInOneLongStep) {
    // The same 2 s sequence is played in small steps and then in one step that covers all of it.
    // In the long step the second child must still start from the 0 the first one leaves.
    for (float dt : {kDt, 10.0f}) {
        SCOPED_TRACE(dt);
        value = 540.0f;
        SequenceHandle seq = tweens.Sequence();
        seq.Append(FloatTo(0.0f, {.duration = 0.5f}))
            .Append(FloatTo(-540.0f, {.duration = 0.5f, .delay = 1.0f, .onComplete = Note("out")}));
        if (dt == kDt) {
            Run(1.25f);
            // The first child ended at 0.5 and the second waits out its delay until 1.5, so
            // nothing moves the value in between.
            EXPECT_EQ(value, 0.0f);
            Run(0.75f);
        } else {
            tweens.Step(dt);
        }
        EXPECT_EQ(value, -540.0f);
        EXPECT_FALSE(seq.IsActive());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"out", "out"}));
}

// A row gives the loop type, the time to run to, and the state of both children and the callback
// count expected there.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    float at;
    float expectValue;
    // On a backward pass the timeline is mirrored: a yoyo at 2.5 s stands where it was at 1.5 s,
    // with the first child at 1 and the second halfway. At 3.5 s it stands at 0.5 s, so the second
    // child is back at 0.
    float expectOther;
    int callbacks;  // fired on forward passes only
};

// Two children of 1 s each, value 0 -> 1 then other 0 -> 1; the sequence loops twice.
const SequenceLoopCase kSequenceLoops[] = {
    {"restart: second loop rewound the first child", LoopType::Restart, 2.5f, 0.5f, 0.0f, 2},
    {"restart: ends at the end", LoopType::Restart, 4.0f, 1.0f, 1.0f, 2},
    {"yoyo: coming back through the second child", LoopType::Yoyo, 2.5f, 1.0f, 0.5f, 1},
    {"yoyo: back through the first child", LoopType::Yoyo, 3.5f, 0.5f, 0.0f, 1},
    {"yoyo: ends at the start", LoopType::Yoyo, 4.0f, 0.0f, 0.0f, 1},
};

// Runs the sequence fixture once per table row.
class SequenceLoops : public SequenceTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoops, ChildrenFollowTheSequenceLoops) {
    const SequenceLoopCase& c = GetParam();
    int callbacks = 0;
    // The handle is not kept. The manager holds the sequence, so it plays without one.
    tweens.Sequence({.loops = 2, .loopType = c.type})
        .Append(FloatTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear}))
        .Append(OtherTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear}))
        .InsertCallback(0.5f, [&] { ++callbacks; });
    Run(c.at);
    EXPECT_NEAR(value, c.expectValue, 1e-5f);
    EXPECT_NEAR(other, c.expectOther, 1e-5f);
    EXPECT_EQ(callbacks, c.callbacks);
}

INSTANTIATE_TEST_SUITE_P(Table, SequenceLoops, ::testing::ValuesIn(kSequenceLoops));

TEST_F(SequenceTest, RestartRewindsChildrenToTheirCapturedStartsAndPlaysTheDelayAgain) {
    value = 5.0f;
    SequenceHandle seq = tweens.Sequence({.delay = 0.5f, .autoKill = false});
    seq.Append(FloatTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear}))
        .Append(FloatTo(-1.0f, {.duration = 1.0f, .ease = Ease::Linear}))
        .Append(OtherTo(2.0f, {.duration = 1.0f, .ease = Ease::Linear}));
    // After the 0.5 s delay this is 2.5 s into the children: both tweens on value are done and the
    // third is halfway to 2.
    Run(3.0f);  // in the last child
    EXPECT_EQ(value, -1.0f);
    EXPECT_NEAR(other, 1.0f, 1e-5f);
    seq.Restart();
    // Two children captured a start on this property, 5 and 1. The rewind has to leave the first
    // child's 5 in place, not the 1 the second began from.
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(other, 0.0f);
    Run(0.5f);
    EXPECT_EQ(value, 5.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 3.0f, 1e-5f);
    // Called during the first child, so the other two have not played in this run. Completing must
    // still bring them to their ends, in order, so that value finishes at -1.
    seq.Complete();
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(other, 2.0f);
    EXPECT_TRUE(seq.IsComplete());
    seq.Restart();
    EXPECT_EQ(value, 5.0f);
    EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(SequenceTest, KillEndsTheChildrenAndPauseHoldsThem) {
    TweenHandle child =
        FloatTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear, .onKill = Note("child killed")});
    SequenceHandle seq = tweens.Sequence();
    seq.Append(child);
    Run(0.25f);
    seq.Pause();
    // The child has no pause of its own here; its handle reflects that the sequence is held.
    EXPECT_FALSE(child.IsPlaying());
    child.Play();  // a child is driven by its sequence only
    Run(0.5f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    seq.Play();
    Run(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // Children end with their sequence and fire their own onKill, but keep the value they had
    // reached.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    Run(1.0f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(events, (std::vector<std::string>{"child killed"}));
}

TEST_F(SequenceTest, ChildrenAreAddedOnlyBeforeTheSequencePlays) {
    SequenceHandle seq = tweens.Sequence();
    TweenHandle running = OtherTo(1.0f, {.duration = 1.0f});
    // Added before the first step, which is the only time a sequence takes children; the later
    // Append on it is refused.
    seq.Append(FloatTo(1.0f, {.duration = 1.0f}));
    Run(0.25f);
    // Too late for the sequence, and the tween already ran on its own.
    SequenceHandle fresh = tweens.Sequence();
    fresh.Append(running);
    seq.Append(ScaleTo(glm::vec3(2.0f), {.duration = 0.5f}));
    Run(2.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(scale, glm::vec3(2.0f));  // the rejected tween played on its own
    EXPECT_FALSE(fresh.IsActive());     // an empty sequence completes at once
}

TEST_F(SequenceTest, ChildWhoseOwnerIsGoneIsSkipped) {
    auto owner = std::make_unique<platform::Object>();
    int writes = 0;
    SequenceHandle seq = tweens.Sequence({.onComplete = Note("seq")});
    seq.Append(tweens.To<float>([] { return 0.0f; }, [&](const float&) { ++writes; }, 1.0f,
                                {.duration = 1.0f, .owner = owner.get()}))
        .Append(OtherTo(1.0f, {.duration = 1.0f}));
    // Halfway through the first child, so the owner disappears while its tween is running rather
    // than before it starts.
    Run(0.5f);
    const int before = writes;
    owner.reset();
    Run(2.0f);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(other, 1.0f);
    // The child with no owner is passed over without a write, and the rest of the sequence still
    // plays and completes.
    EXPECT_EQ(events, (std::vector<std::string>{"seq"}));
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    SequenceHandle seq = tweens.Sequence();
    seq.Append(FloatTo(1.0f, {.duration = 0.5f}))
        .AppendCallback([&] { seq.Kill(); })
        .Append(OtherTo(1.0f, {.duration = 0.5f}));
    // One step covers the whole 1 s timeline, so the kill at 0.5 arrives in the middle of it. The
    // sequence must stop there and not carry on to the third child in the same step.
    tweens.Step(5.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, NestedSequenceAndEndlessOuterLoop) {
    // The inner sequence takes 1 s and is appended like a single tween; with the 1 s tween after
    // it, one outer loop lasts 2 s.
    SequenceHandle inner = tweens.Sequence();
    inner.Append(FloatTo(1.0f, {.duration = 0.5f, .ease = Ease::Linear}))
        .Append(FloatTo(0.0f, {.duration = 0.5f, .ease = Ease::Linear}));
    SequenceHandle outer = tweens.Sequence({.loops = -1});
    outer.Append(inner).Append(OtherTo(1.0f, {.duration = 1.0f, .ease = Ease::Linear}));
    Run(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    Run(1.25f);  // 1.5: inner done, other halfway
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(other, 0.5f, 1e-5f);
    Run(1.0f);  // 2.5: second loop, rewound
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    EXPECT_EQ(other, 0.0f);
    // 500 s is exactly 250 outer loops, so the position is again 0.5 s into a loop. The next 0.25
    // s then brings the inner sequence halfway down its second tween, at 0.5.
    for (int i = 0; i < 1000; ++i) tweens.Step(0.5f);  // 500 s later the loops still keep time
    Run(0.25f);                                        // 502.75: 0.75 into a loop
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(other, 0.0f);
    EXPECT_TRUE(outer.IsPlaying());
}

}  // namespace
