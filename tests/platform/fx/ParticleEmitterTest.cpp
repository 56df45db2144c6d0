// ParticleEmitter: bursts on enable, lives out its lifetimes, falls under gravity, emits at its rate,
// is the same for the same seed, and switches itself off when done so the next activation plays again.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fx/ParticleEmitter.hpp"
#include "tests/platform/anim/EngineFixture.hpp"

using platform::EffectEnd;
using platform::ParticleEmitter;

namespace {

// Plays a particle effect in a headless engine and inspects the live particles after a known
// stretch of time. The effect object is kept off while its emitter is added and configured, so a
// test can adjust the settings before activation starts the burst. Particles appear only when the
// engine steps, which is why the tests step or run before they look. The last test builds engines
// of its own to compare seeds.
struct ParticleEmitterTest : enginetest::EngineFixture {
    platform::GameObject* fx = Make("Confetti");
    ParticleEmitter* emitter = nullptr;
    void SetUp() override {
        fx->SetActive(false);
        emitter = fx->AddComponent<ParticleEmitter>();
        emitter->burstCount = 40;
        // The spread matters to the timing below: no particle ends before 0.5 s and none lasts
        // beyond 1 s.
        emitter->lifetime = {0.5f, 1.0f};
    }
};

TEST_F(ParticleEmitterTest, BurstOnEnableAtThePlaceSetAfterSwitchingOn) {
    fx->SetActive(true);
    fx->transform().SetPosition({0, 0, 9});  // placed after activation, as the fire code does
    // Activation alone emits nothing; the burst waits for the next step and so picks up the
    // position set in between.
    EXPECT_EQ(emitter->liveCount(), 0u);
    engine.Step(enginetest::kDt);
    ASSERT_EQ(emitter->liveCount(), 40u);
    // Compared exactly, so a particle must not have moved in the step that created it.
    for (const auto& p : emitter->particles()) EXPECT_EQ(p.position, glm::vec3(0, 0, 9));
    // 40 live particles plus 1000 would make 1040, far over the cap.
    emitter->Emit(1000);
    EXPECT_EQ(emitter->liveCount(), 256u) << "maxParticles caps the count";
}

TEST_F(ParticleEmitterTest, LifetimesEndWithNoParticleLeft) {
    fx->SetActive(true);
    Run(0.75f);
    EXPECT_GT(emitter->liveCount(), 0u);
    EXPECT_LT(emitter->liveCount(), 40u) << "lifetimes are spread over 0.5-1 s";
    // This brings the total to the longest lifetime of 1 s; the two extra steps allow for the
    // burst being born in the first step and for rounding.
    Run(0.25f + 2 * enginetest::kDt);
    EXPECT_EQ(emitter->liveCount(), 0u);
    EXPECT_TRUE(emitter->isDone());
    EXPECT_TRUE(fx->activeSelf()) << "whenDone = Nothing leaves the object on";
}

TEST_F(ParticleEmitterTest, GravityPullsDown) {
    // With no starting speed, gravity is the only thing that moves the particles.
    emitter->speed = {0.0f, 0.0f};
    emitter->gravity = {0, -4, 0};
    emitter->fadeOut = false;
    fx->SetActive(true);
    // This step only creates the burst, so the 0.25 s that follow are the whole fall.
    engine.Step(enginetest::kDt);
    Run(0.25f);
    for (const auto& p : emitter->particles()) {
        // -4 times 0.25 s gives -1.
        EXPECT_NEAR(p.velocity.y, -1.0f, 1e-4f);
        // The ideal fall is half of 4 times 0.25 squared, or 0.125; the looser bound leaves room
        // for stepwise integration.
        EXPECT_LT(p.position.y, -0.1f);
        EXPECT_FLOAT_EQ(p.position.x, 0.0f);
    }
}

TEST_F(ParticleEmitterTest, SpreadColourAndSizeStayInsideTheirRanges) {
    emitter->direction = {1, 0, 0};
    emitter->spread = 20.0f;
    emitter->size = {0.1f, 0.2f};
    emitter->colorMin = {0.2f, 0.0f, 0.5f, 1.0f};
    emitter->colorMax = {0.4f, 0.0f, 1.0f, 1.0f};
    fx->SetActive(true);
    engine.Step(enginetest::kDt);
    for (const auto& p : emitter->particles()) {
        const glm::vec3 way = glm::normalize(p.velocity);
        // The direction is the unit X axis, so the x of the normalised velocity is the cosine of
        // the angle from it. At most 20 degrees away means at least about 0.94.
        EXPECT_GE(way.x, std::cos(glm::radians(20.0f)) - 1e-5f);
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.2f);
        EXPECT_GE(p.color.r, 0.2f);
        EXPECT_LE(p.color.r, 0.4f);
        EXPECT_GE(p.color.b, 0.5f);
    }
    emitter->palette = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    emitter->Emit(50);
    // The first 40 particles keep colours drawn from the range above. No step runs in between, so
    // the new ones start at index 40, and 90 in total stays below the cap.
    for (std::size_t i = 40; i < emitter->liveCount(); ++i) {
        const auto c = emitter->particles()[i].color;
        EXPECT_TRUE(c == glm::vec4(1, 0, 0, 1) || c == glm::vec4(0, 1, 0, 1));
    }
}

TEST_F(ParticleEmitterTest, SteadyRateForItsDuration) {
    emitter->burstCount = 0;
    emitter->rate = 32.0f;
    emitter->duration = 0.5f;
    emitter->lifetime = {10.0f, 10.0f};
    fx->SetActive(true);
    Run(2.0f);
    // 32 per second for 0.5 s gives 16, and with lifetimes of 10 s none has ended after 2 s.
    EXPECT_EQ(emitter->liveCount(), 16u);
}

TEST_F(ParticleEmitterTest, SwitchesItselfOffWhenDoneSoTheNextActivationPlaysAgain) {
    emitter->whenDone = EffectEnd::Deactivate;
    fx->SetActive(true);
    // Longer than the longest lifetime of 1 s, so the effect finishes and turns its object off
    // within the run.
    Run(1.25f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(emitter->liveCount(), 0u);
    fx->SetActive(true);
    engine.Step(enginetest::kDt);
    EXPECT_EQ(emitter->liveCount(), 40u);
}

TEST_F(ParticleEmitterTest, SwitchedOffEffectVanishes) {
    fx->SetActive(true);
    engine.Step(enginetest::kDt);
    fx->SetActive(false);
    // Checked without another step: the particles are cleared by the deactivation itself.
    EXPECT_EQ(emitter->liveCount(), 0u);
}

// Two engines with the same seed draw the same particles; another seed draws others.
TEST(ParticleDeterminism, SameSeedSameParticles) {
    const auto run = [](std::uint32_t seed) {
        // Declared before the engine, so the directory outlives the engine that uses it.
        testing_support::TempDir dir;
        platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str(), .seed = seed});
        auto* o = engine.world().CreateObject("Fx", nullptr, engine.world().CreateScene("S"));
        auto* e = o->AddComponent<ParticleEmitter>();
        e->rate = 20.0f;
        e->spin = {-90.0f, 90.0f};
        for (int i = 0; i < 30; ++i) engine.Step(enginetest::kDt);
        // The values are copied out because the particles die with the engine when the lambda
        // returns.
        std::vector<float> out;
        for (const auto& p : e->particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.size, p.angle, p.color.a});
        return out;
    };
    const auto a = run(7);
    EXPECT_FALSE(a.empty());
    // The floats are compared exactly, so a single differing draw makes the runs unequal.
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

}  // namespace
