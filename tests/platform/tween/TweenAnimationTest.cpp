// The designer tween component driven through the engine's frame loop at a fixed step: scene-file
// fields, every kind of tween, the controls code uses, and lifetimes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Registry.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/tween/Tintable.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/support/TempDir.hpp"

namespace tweentest {

// A coloured component for fades.
class TintedThing : public platform::Component, public platform::Tintable {
public:
    glm::vec4 color{1.0f};
    void Fields(platform::FieldVisitor& v) override { v("color", color); }
    glm::vec4 TweenColor() const override { return color; }
    // The setter takes all four channels at once, so a fade has to hand back the red, green and
    // blue it read along with the new alpha.
    void SetTweenColor(const glm::vec4& c) override { color = c; }
};

// Opacity that can be set but not read back.
class FadedThing : public platform::Component, public platform::Fadeable {
public:
    // Starts at full opacity, the same value a fade has to assume here because there is no getter
    // to ask.
    float alpha = 1.0f;
    void SetAlpha(float a) override { alpha = a; }
};

}  // namespace tweentest

namespace {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::TweenAnimation;
using Kind = platform::TweenAnimation::Kind;
using testing_support::TempDir;
using tweentest::FadedThing;
using tweentest::TintedThing;

// One sixteenth of a second is exact in binary, so four steps add up to exactly 0.25. The exact
// comparisons at the ends of delays and durations below rely on this; a step such as 0.1 would
// drift.
constexpr float kDt = 0.0625f;

class TweenAnimationTest : public ::testing::Test {
protected:
    // Scene files in these tests name the two probes.
    static void SetUpTestSuite() {
        platform::Registry r;
        r.Component<TintedThing>("TintedThing");
        r.Component<FadedThing>("FadedThing");
    }

    // Declared before the engine because the engine's settings use its path. Members are destroyed
    // in reverse order, so the directory also outlives the engine.
    TempDir dir;
    // Content is read from the temporary directory, so a file written as Scenes/X.scene.json loads
    // under the name Scenes/X.
    platform::Engine engine{{.headless = true, .dataDir = dir.str() + "/data", .contentDir = dir.str()}};
    platform::Scene* scene = engine.world().CreateScene("Test");

    void Run(float seconds) {
        // Rounds to the nearest whole step instead of truncating, so a quotient just under a whole
        // number does not lose a frame. Run(0.25f) makes 4 steps and Run(kDt) makes 1.
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) engine.Step(kDt);
    }
    // An object whose component is configured before it wakes, as the scene loader does.
    TweenAnimation* Make(const std::function<void(TweenAnimation&)>& configure,
                         GameObject* parent = nullptr) {
        GameObject* o = engine.world().CreateObject("Tweened", parent, scene);
        // The object must be inactive while the component is added and configured. Otherwise the
        // component could wake and autoplay with its default fields before configure has run.
        o->SetActive(false);
        auto* a = o->AddComponent<TweenAnimation>();
        configure(*a);
        o->SetActive(true);
        return a;
    }
};

TEST_F(TweenAnimationTest, SceneFileConfiguresTheTweenAndAutoplayStartsIt) {
    // The move is relative, so y goes from 1 to 1 + 2 = 3 and the yoyo loop brings it back. The
    // whole run takes 0.25 s of delay plus two loops of 0.5 s, 1.25 s in all, which is what the
    // four Run calls below add up to.
    dir.Write("Scenes/Tweens.scene.json", R"({"objects": [
      {"name": "Mover", "position": [0, 1, 0], "components": [
        {"type": "TweenAnimation", "fields": {"id": "bob", "kind": "LocalMove", "to": [0, 2, 0], "relative": true,
          "duration": 0.5, "delay": 0.25, "ease": "Linear", "loops": 2, "loopType": "Yoyo"}}]}]})");
    platform::Scene* s = engine.world().LoadSceneNow("Scenes/Tweens");
    ASSERT_NE(s, nullptr);
    GameObject* mover = s->Find("Mover");
    auto* a = mover->GetComponent<TweenAnimation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, "bob");
    EXPECT_EQ(a->ease, Ease::Linear);
    EXPECT_EQ(a->loopType, LoopType::Yoyo);
    const auto y = [&] { return mover->transform().localPosition().y; };
    // This uses up exactly the delay, so y must still be the untouched 1 and can be compared
    // exactly.
    Run(0.25f);
    EXPECT_EQ(y(), 1.0f);
    Run(0.25f);
    EXPECT_NEAR(y(), 2.0f, 1e-5f);
    Run(0.25f);
    EXPECT_NEAR(y(), 3.0f, 1e-5f);
    // The second loop runs backwards from 3, so the tween finishes on its starting height and not
    // on the target.
    Run(0.5f);
    EXPECT_EQ(y(), 1.0f);
    EXPECT_TRUE(a->IsComplete());
}

TEST_F(TweenAnimationTest, BadValuesInTheSceneFileNameTheField) {
    const std::string file = dir.Write("Scenes/Bad.scene.json", R"({"objects": [{"name": "A", "components": [
        {"type": "TweenAnimation", "fields": {"ease": "OutQuadd"}}]}]})");
    const auto errors = platform::ValidateSceneFile(file, dir.str());
    ASSERT_FALSE(errors.empty());
    const std::string text = errors.front().ToString();
    // The message has to lead the scene author to the component and the field and begin the list
    // of accepted names; the check after it also wants the misspelt value quoted.
    EXPECT_NE(text.find("component 'TweenAnimation', field 'ease': expected one of Linear, InSine"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("OutQuadd"), std::string::npos) << text;
    // A wrong value stops the real load too, not just the validation: the scene comes back null
    // instead of falling back to a default ease.
    EXPECT_EQ(engine.world().LoadSceneNow("Scenes/Bad"), nullptr);
}

struct KindCase {
    const char* name;
    Kind kind;
    glm::vec3 to;
    bool relative;
    // Selects the transform property a row is judged by, world or local, so one test body can
    // serve each kind of tween.
    std::function<glm::vec3(const GameObject&)> read;
    // For relative rows this is the start plus `to`: local x ends at 1 - 150 = -149 with y and z
    // kept at 2 and 3, and the scale ends at 1 + 1.2 = 2.2. The punch row expects the starting
    // scale again, whatever its `to` says.
    glm::vec3 expected;
};

glm::vec3 WorldPosition(const GameObject& o) {
    return o.transform().position();
}
glm::vec3 LocalPosition(const GameObject& o) {
    return o.transform().localPosition();
}
glm::vec3 LocalScale(const GameObject& o) {
    return o.transform().localScale();
}
glm::vec3 WorldEuler(const GameObject& o) {
    return o.transform().eulerAngles();
}
// Angles are compared axis by axis without wrapping, so the local rotate row needs 357 to read
// back as 357; the equivalent -3 would fail.
glm::vec3 LocalEuler(const GameObject& o) {
    return o.transform().localEulerAngles();
}

// The object sits under a parent at (10, 0, 0) turned 90 degrees about y.
const KindCase kKinds[] = {
    {"world move", Kind::Move, {0, 0, 5}, false, WorldPosition, {0, 0, 5}},
    {"local move", Kind::LocalMove, {0, 0, 5}, false, LocalPosition, {0, 0, 5}},
    {"relative local move", Kind::LocalMove, {-150, 0, 0}, true, LocalPosition, {-149, 2, 3}},
    {"world rotate", Kind::Rotate, {0, 180, 0}, false, WorldEuler, {0, 180, 0}},
    {"local rotate", Kind::LocalRotate, {10, 357, 0}, false, LocalEuler, {10, 357, 0}},
    {"scale", Kind::Scale, {1, 0, 1}, false, LocalScale, {1, 0, 1}},
    {"relative scale", Kind::Scale, {1.2f, 1.2f, 1.2f}, true, LocalScale, {2.2f, 2.2f, 2.2f}},
    {"punch scale returns", Kind::PunchScale, {0.5f, 0.5f, 0.5f}, false, LocalScale, {1, 1, 1}},
};

// Joins the engine fixture to the table, so each row runs with its own engine and temporary
// directory and cannot disturb the next.
class TweenAnimationKinds : public TweenAnimationTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenAnimationKinds, EndsOnTheConfiguredValue) {
    const KindCase& c = GetParam();
    GameObject* parent = engine.world().CreateObject("Parent", nullptr, scene);
    parent->transform().SetLocalPosition({10, 0, 0});
    // With the parent both moved and turned, local and world values differ, so a tween that writes
    // into the wrong space misses its expected value.
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    TweenAnimation* a = Make(
        [&](TweenAnimation& t) {
            t.kind = c.kind;
            t.to = c.to;
            t.relative = c.relative;
            t.duration = 0.5f;
        },
        parent);
    // The component is already awake when this moves the object. The relative row expects -149,
    // which is 1 - 150, so the tween has to take its start from the position set here and not from
    // the one it woke with.
    a->gameObject().transform().SetLocalPosition({1, 2, 3});
    Run(0.25f);
    EXPECT_TRUE(a->IsPlaying());
    // Brings the total to 0.75 s, past the 0.5 s duration, so this also checks that the value
    // stays on its end once the tween is done.
    Run(0.5f);
    EXPECT_TRUE(a->IsComplete());
    const glm::vec3 v = c.read(a->gameObject());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-3f) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, TweenAnimationKinds, ::testing::ValuesIn(kKinds));

TEST_F(TweenAnimationTest, RestartPlaysFromTheBeginningWithItsDelay) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::LocalMove;
        t.to = {4, 0, 0};
        t.duration = 1.0f;
        t.delay = 0.5f;
        t.ease = Ease::Linear;
        t.loops = -1;
        t.loopType = LoopType::Yoyo;
    });
    const auto x = [&] { return a->gameObject().transform().localPosition().x; };
    // Half a second goes to the delay and half to the move, so x is halfway from 0 to 4.
    Run(1.0f);
    EXPECT_NEAR(x(), 2.0f, 1e-5f);
    a->Pause();
    Run(1.0f);
    EXPECT_NEAR(x(), 2.0f, 1e-5f);
    EXPECT_FALSE(a->IsPlaying());
    // Restart must put the start value back at once: x is read as 0 before any further step. It
    // also has to clear the pause, since nothing calls Play before the next Run.
    a->Restart();
    EXPECT_EQ(x(), 0.0f);
    // The delay is served a second time, so x does not move for this half second. The quarter
    // second after it gives 4 * 0.25 = 1.
    Run(0.5f);
    EXPECT_EQ(x(), 0.0f);
    Run(0.25f);
    EXPECT_NEAR(x(), 1.0f, 1e-5f);
    a->Pause();
    // Unlike Restart, Play after Pause carries on from where the tween stood: x goes on from 1 to
    // 2 with no new delay.
    a->Play();
    Run(0.25f);
    EXPECT_NEAR(x(), 2.0f, 1e-5f);
}

TEST_F(TweenAnimationTest, CompleteStaysRestartableAndKillEndsForGood) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::LocalMove;
        t.to = {0, 0, 9};
        t.duration = 2.0f;
    });
    const auto z = [&] { return a->gameObject().transform().localPosition().z; };
    Run(0.5f);
    // Jumps to the end value immediately, with no step in between, and leaves the tween alive so
    // that Restart can still rewind it.
    a->Complete();
    EXPECT_EQ(z(), 9.0f);
    a->Restart();
    EXPECT_EQ(z(), 0.0f);
    Run(0.5f);
    // The ease is left at its default, so the test remembers the value reached instead of
    // predicting a number.
    const float where = z();
    EXPECT_GT(where, 0.0f);
    a->Kill();
    // Each of these calls would show if it still worked: Restart would put z back to 0, Play would
    // move it on and Complete would send it to 9.
    a->Restart();
    a->Play();
    a->Complete();
    Run(1.0f);
    EXPECT_EQ(z(), where);
    EXPECT_TRUE(a->IsKilled());
    EXPECT_FALSE(a->handle().IsActive());
}

TEST_F(TweenAnimationTest, WithoutAutoplayNothingMovesUntilCodeAsks) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::Scale;
        t.to = {3, 3, 3};
        t.duration = 0.5f;
        t.autoplay = false;
    });
    // Twice the duration, so a tween that had started by itself would already have reached 3.
    Run(1.0f);
    EXPECT_EQ(a->gameObject().transform().localScale(), glm::vec3(1.0f));
    a->Play();
    Run(0.5f);
    EXPECT_EQ(a->gameObject().transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TweenAnimationTest, ReEnablingAFinishedTweenPlaysItAgain) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::LocalMove;
        t.from = {0, -5, 0};
        // The target equals the object's own position at y 0, so without an explicit start of -5
        // there would be no movement to observe.
        t.useFrom = true;
        t.to = {0, 0, 0};
        t.duration = 0.5f;
    });
    GameObject& o = a->gameObject();
    Run(1.0f);
    EXPECT_EQ(o.transform().localPosition().y, 0.0f);
    o.SetActive(false);
    o.SetActive(true);
    // A single step covers an eighth of the duration; a linear ease would put y at -4.375. A tween
    // that was still finished would leave y at 0, so any value below -1 shows a fresh start.
    Run(kDt);
    EXPECT_LT(o.transform().localPosition().y, -1.0f);
    Run(0.5f);
    EXPECT_EQ(o.transform().localPosition().y, 0.0f);
}

TEST_F(TweenAnimationTest, FadeChangesOnlyTheAlphaOfTheColourComponent) {
    GameObject* o = engine.world().CreateObject("Faded", nullptr, scene);
    // Built by hand instead of through Make, so that both the colour component and the tween are
    // in place before the object becomes active.
    o->SetActive(false);
    auto* tint = o->AddComponent<TintedThing>();
    tint->color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto* a = o->AddComponent<TweenAnimation>();
    a->kind = Kind::Fade;
    a->toAlpha = 0.0f;
    a->duration = 0.5f;
    a->ease = Ease::Linear;
    o->SetActive(true);
    Run(0.25f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f);
    Run(0.25f);
    // An exact comparison of all four channels: red, green and blue must come through the fade
    // unchanged, not merely close.
    EXPECT_EQ(tint->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenAnimationTest, FadeDrivesAFadeableFromFullOpacity) {
    GameObject* o = engine.world().CreateObject("Piece", nullptr, scene);
    o->SetActive(false);
    auto* piece = o->AddComponent<FadedThing>();
    auto* a = o->AddComponent<TweenAnimation>();
    a->kind = Kind::Fade;
    a->toAlpha = 0.0f;
    a->duration = 0.5f;
    a->ease = Ease::Linear;
    a->loops = 2;
    o->SetActive(true);
    Run(0.25f);
    EXPECT_NEAR(piece->alpha, 0.5f, 1e-5f);
    Run(0.5f);  // the second loop starts again from full opacity
    EXPECT_NEAR(piece->alpha, 0.5f, 1e-5f);
    Run(0.25f);
    // This tells the two loop types apart. At 0.75 s both a restarting and a yoyo loop would read
    // 0.5, but a yoyo would finish back at 1.
    EXPECT_EQ(piece->alpha, 0.0f);
}

TEST_F(TweenAnimationTest, FadeWithoutAColourComponentDoesNothing) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::Fade;
        t.duration = 0.5f;
    });
    // Asks explicitly for a tween that has nothing to drive; the call must be harmless and leave
    // no active tween with the manager.
    a->Restart();
    Run(1.0f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenAnimationTest, DestroyedObjectsTakeTheirTweensWithThem) {
    TweenAnimation* a = Make([](TweenAnimation& t) {
        t.kind = Kind::LocalMove;
        t.to = {1, 1, 1};
        t.duration = 1.0f;
        t.loops = -1;
    });
    Run(0.25f);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1u);
    // Only half of the 1 s duration will have passed by the final check, so the count can drop to
    // zero only because the object went. The pointer `a` must not be used after this, which is why
    // the manager is asked instead.
    engine.world().Destroy(&a->gameObject());
    Run(0.25f);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenAnimationTest, SubtreeQueryReachesEveryTweenToPause) {
    GameObject* root = engine.world().CreateObject("Obstacles", nullptr, scene);
    for (int i = 0; i < 3; ++i) {
        Make(
            [](TweenAnimation& t) {
                t.kind = Kind::LocalMove;
                t.to = {0, 3, 0};
                t.loops = -1;
            },
            root);
    }
    Run(0.25f);
    for (TweenAnimation* t : root->GetComponentsInChildren<TweenAnimation>()) t->Pause();
    // Taken after the pause and compared exactly later, so even one more step of movement on the
    // middle child would fail.
    const float y = root->GetChild(1)->transform().localPosition().y;
    Run(0.5f);
    EXPECT_EQ(root->GetChild(1)->transform().localPosition().y, y);
    for (TweenAnimation* t : root->GetComponentsInChildren<TweenAnimation>()) EXPECT_FALSE(t->IsPlaying());
}

}  // namespace
