// Transform tweens: each property lands on its target, and a destroyed object is never touched again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

using platform::Axis;
using platform::GameObject;
using platform::Transform;
using platform::TweenHandle;
using platform::TweenManager;

// One sixteenth is exact in binary, so 0.25 s is exactly four steps and 0.5 s exactly eight, with
// no drift at the end of a tween.
constexpr float kDt = 0.0625f;

// The world and the tween manager are stepped by hand, without an engine. Members initialise from
// top to bottom, so the world must stay above the scene and the parent above the child.
class TransformTweens : public ::testing::Test {
protected:
    platform::World world;
    platform::Scene* scene = world.CreateScene("Test");
    TweenManager tweens;
    GameObject* parent = world.CreateObject("Parent", nullptr, scene);
    GameObject* object = world.CreateObject("Child", parent, scene);

    // The parent's offset makes the child's world position (1, 2, 103), so a tween that mixes up
    // world and local space misses by 100.
    void SetUp() override {
        parent->transform().SetLocalPosition({0, 0, 100});
        object->transform().SetLocalPosition({1, 2, 3});
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            world.Step(kDt);
            tweens.Step(kDt);
        }
    }
};

// A row starts one tween and names the property to read back; the reader may use another space
// than the tween does.
struct Case {
    const char* name;
    std::function<TweenHandle(TweenManager&, Transform&)> start;
    std::function<glm::vec3(const Transform&)> read;
    glm::vec3 expected;
};

const platform::TweenSettings kHalf{.duration = 0.5f};

const Case kCases[] = {
    {"world z",
     [](TweenManager& m, Transform& t) { return TweenPositionAxis(m, t, Axis::Z, 9.5f, kHalf); },
     [](const Transform& t) { return t.position(); },
     {1, 2, 9.5f}},
    {"world position",
     [](TweenManager& m, Transform& t) {
         // Reaching the world origin under a parent at z = 100 needs a local z of -100, which is
         // what the row reads.
         return TweenPosition(m, t, {0, 0, 0}, kHalf);
     },
     [](const Transform& t) { return t.localPosition(); },
     {0, 0, -100}},
    {"local x by -150",
     [](TweenManager& m, Transform& t) {
         // A relative target is added to the starting value: 1 + (-150) = -149, with y and z left
         // alone.
         return TweenLocalPositionAxis(m, t, Axis::X, -150.0f, {.duration = 0.5f, .relative = true});
     },
     [](const Transform& t) { return t.localPosition(); },
     {-149, 2, 3}},
    {"local position",
     [](TweenManager& m, Transform& t) {
         return TweenLocalPosition(m, t, {4, 5, 6}, kHalf);
     },
     [](const Transform& t) { return t.localPosition(); },
     {4, 5, 6}},
    {"horizontal scale",
     [](TweenManager& m, Transform& t) { return TweenLocalScaleAxis(m, t, Axis::X, 0.25f, kHalf); },
     [](const Transform& t) { return t.localScale(); },
     {0.25f, 1, 1}},
    {"scale",
     [](TweenManager& m, Transform& t) { return TweenLocalScale(m, t, glm::vec3(2.0f), kHalf); },
     [](const Transform& t) { return t.localScale(); },
     {2, 2, 2}},
    {"local tilt",
     [](TweenManager& m, Transform& t) {
         // Angles read back in the 0 to 360 range, so a tilt of -3 is expected as 357.
         return TweenLocalRotation(m, t, {10, -3, 0}, kHalf);
     },
     [](const Transform& t) { return t.localEulerAngles(); },
     {10, 357, 0}},
    {"world turn",
     [](TweenManager& m, Transform& t) {
         return TweenRotation(m, t, {0, 90, 0}, kHalf);
     },
     [](const Transform& t) { return t.eulerAngles(); },
     {0, 90, 0}},
    {"punch",
     [](TweenManager& m, Transform& t) { return PunchLocalScale(m, t, {.punch = glm::vec3(0.3f)}, kHalf); },
     [](const Transform& t) { return t.localScale(); },
     {1, 1, 1}},
};

class TransformTweenCases : public TransformTweens, public ::testing::WithParamInterface<Case> {};

TEST_P(TransformTweenCases, LandsOnTheTarget) {
    const Case& c = GetParam();
    TweenHandle h = c.start(tweens, object->transform());
    // Half of the 0.5 s duration: the tween must still be running here, and the next four steps
    // must end it exactly.
    Run(0.25f);
    EXPECT_TRUE(h.IsPlaying());
    Run(0.25f);
    EXPECT_FALSE(h.IsActive());
    const glm::vec3 v = c.read(object->transform());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-3f) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, TransformTweenCases, ::testing::ValuesIn(kCases));

TEST_F(TransformTweens, DestroyedObjectEndsItsTweenSilently) {
    int completions = 0;
    // No owner is passed, so the tween's life follows the object it moves.
    TweenHandle h = TweenLocalScaleAxis(tweens, object->transform(), Axis::X, 5.0f,
                                        {.duration = 1.0f, .onComplete = [&] { ++completions; }});
    Run(0.25f);
    world.Destroy(object);
    // Well past the 1 s duration, so a tween that had survived would have completed and been
    // counted.
    Run(2.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
    // Shows that the manager let go of the tween, not merely that it stopped writing.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// With an owner of its own the tween outlives the object, but still never writes into it.
TEST_F(TransformTweens, ExplicitOwnerKeepsTheTweenButNotTheObject) {
    // Held by the test so that it outlives both the destroyed object and the tween.
    auto owner = std::make_unique<platform::Object>();
    int completions = 0;
    TweenHandle h = TweenLocalPositionAxis(
        tweens, object->transform(), Axis::Y, 5.0f,
        {.duration = 1.0f, .owner = owner.get(), .onComplete = [&] { ++completions; }});
    Run(0.25f);
    world.Destroy(object);
    Run(2.0f);
    // The remaining 0.75 s still runs out after the target is gone, and completion is reported
    // once.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

}  // namespace
