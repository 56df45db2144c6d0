/*
 * Runs each enable of an effect as one play: OnEnable arms the burst and resets the steady clock,
 * and Update ages the live particles, emits the burst and the steady share, then checks whether
 * the play is over. Burst, steady rate and outside callers all go through Emit, which seeds the
 * generator on first use and fills up to maxParticles by calling Spawn. Spawn draws from one
 * shared random stream, so the number and order of its draws decide how every later particle
 * looks.
 */
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/core/PortableMath.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/run/RunContext.hpp"

namespace platform {

namespace {
// FNV-1a over the bytes of the string. Reading them as unsigned char keeps bytes above 127 from
// being sign-extended, so the hash is the same where plain char is signed.
std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

// More on one emitter is a slip of a digit: each particle costs memory and a draw every frame.
constexpr Range kParticles{0.0, 10000.0};
// Particles per second of steady emission.
constexpr Range kParticleRate{0.0, 10000.0};
}  // namespace

void ParticleEmitter::Fields(FieldVisitor& v) {
    v("burstCount", burstCount, kParticles);
    v("emitOnEnable", emitOnEnable);
    v("rate", rate, kParticleRate);
    v("duration", duration, kSeconds);
    v("lifetime", lifetime, kSeconds);
    v("size", size);
    v("speed", speed);
    v("spin", spin);
    v("direction", direction);
    v("spread", spread);
    v("radius", radius);
    v("gravity", gravity);
    v("drag", drag);
    v("colorMin", colorMin);
    v("colorMax", colorMax);
    v("palette", palette);
    v("fadeOut", fadeOut);
    v("maxParticles", maxParticles, kParticles);
    v("seed", seed);
    v.Enum("whenDone", whenDone, {"Nothing", "Deactivate", "Destroy"});
}

// The burst waits for the first Update, so code that places an effect right after switching it on
// (or after copying it from a template) gets the burst at the new place.
void ParticleEmitter::OnEnable() {
    // Neither the generator nor seeded_ is reset here, so a second play continues the random
    // stream rather than repeating the first.
    pendingBurst_ = emitOnEnable ? burstCount : 0;
    emitTime_ = 0.0f;
    carry_ = 0.0f;
    played_ = false;
}

void ParticleEmitter::OnDisable() {
    particles_.clear();
    pendingBurst_ = 0;
}

void ParticleEmitter::Update() {
    const float dt = world().time().deltaTime;
    // Aging comes before emission, so a new particle is shown at its starting place for one frame
    // before it moves.
    Simulate(dt);
    if (pendingBurst_ > 0) Emit(std::exchange(pendingBurst_, 0));
    EmitSteady(dt);
    FinishIfDone();
}

bool ParticleEmitter::isDone() const {
    const bool steady = rate > 0.0f && (duration <= 0.0f || emitTime_ < duration);
    return particles_.empty() && pendingBurst_ == 0 && !steady;
}

void ParticleEmitter::FinishIfDone() {
    // played_ is set by Emit, so an effect that has not emitted since it was enabled is not ended
    // here, although isDone() may be true.
    if (!played_ || !isDone() || whenDone == EffectEnd::Nothing) return;
    played_ = false;
    if (whenDone == EffectEnd::Deactivate)
        gameObject().SetActive(false);
    else
        world().Destroy(&gameObject());
}

void ParticleEmitter::EmitSteady(float dt) {
    if (rate <= 0.0f) return;
    float window = dt;
    // The last frame counts for just the part inside the duration: with duration 1, emitTime_ 0.99
    // and dt 0.02 the window is 0.01. Past the end it clamps to 0.
    if (duration > 0.0f) window = std::clamp(duration - emitTime_, 0.0f, dt);
    emitTime_ += dt;
    // Carries the fraction between frames: rate 30 at dt 1/60 owes 0.5 a frame, so one particle
    // comes every second frame.
    carry_ += rate * window;
    const int count = static_cast<int>(carry_);
    carry_ -= static_cast<float>(count);
    if (count > 0) Emit(count);
}

void ParticleEmitter::Simulate(float dt) {
    // Dividing rather than subtracting keeps the factor above 0 however long the frame: drag 4
    // over 0.5 s gives 1/3, where 1 - drag * dt would turn the velocity round.
    const float keep = 1.0f / (1.0f + std::max(0.0f, drag) * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is simulated next.
            // Removal is cheap, but the order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle = std::fmod(p.angle + p.spin * dt, 360.0f);
        if (fadeOut) p.color.a = p.startAlpha * (1.0f - p.age / p.lifetime);
        ++i;
    }
}

void ParticleEmitter::SeedOnce() {
    if (seeded_) return;
    seeded_ = true;
    const RunContext* run = RunContext::Of(world());
    const std::uint64_t base = run ? run->seed : 1u;
    // Mixing in the object's path gives emitters on different objects their own streams; `seed`
    // tells apart those that share a path.
    rng_.Seed(base * 0x9E3779B97F4A7C15ull ^ Fnv1a(gameObject().Path()) ^ static_cast<std::uint64_t>(seed));
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0) return;
    SeedOnce();
    const auto room = static_cast<std::size_t>(std::max(0, maxParticles));
    // Particles beyond the room left are dropped, not owed to a later frame.
    for (int i = 0; i < count && particles_.size() < room; ++i) particles_.push_back(Spawn());
    played_ = true;
}

glm::vec3 ParticleEmitter::EmitAxis() const {
    const glm::vec3 axis = transform().rotation() * direction;
    // A zero direction cannot be normalized, so it falls back to straight up.
    return glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 ParticleEmitter::RandomInCone(const glm::vec3& axis, float halfAngle) {
    const float cosMax = pm::Cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the sphere's cap.
    // For a half-angle of 60 the cosine runs from 1 to 0.5, and a draw of 0.5 gives 0.75. `axis`
    // must have unit length.
    const float cosT = Lerp(1.0f, cosMax, rng_.Unit());
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = 2.0f * std::numbers::pi_v<float> * rng_.Unit();
    // The helper must not be nearly parallel to the axis, or the cross product would be close to
    // zero and could not be normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 b1 = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 b2 = glm::cross(axis, b1);
    return axis * cosT + (b1 * pm::Cos(phi) + b2 * pm::Sin(phi)) * sinT;
}

Particle ParticleEmitter::Spawn() {
    Particle p;
    p.position = transform().position();
    // One draw per statement: the order in which operands of one expression are worked out is up to
    // the compiler, and the same seed must give the same particles whichever compiler built the game.
    // Uniform in the ball: a random way out, at a cube-root distance.
    if (radius > 0.0f) {
        const float root = pm::Cbrt(rng_.Unit());
        p.position += RandomInCone(glm::vec3(0, 1, 0), 180.0f) * radius * root;
    }
    const float pace = rng_.Range(speed.x, speed.y);
    p.velocity = RandomInCone(EmitAxis(), spread) * pace;
    p.size = rng_.Range(size.x, size.y);
    // The floor keeps the fade's age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, rng_.Range(lifetime.x, lifetime.y));
    p.spin = rng_.Range(spin.x, spin.y);
    p.angle = 360.0f * rng_.Unit();
    if (!palette.empty()) {
        // With 4 colours a draw of 0.6 gives 2.4, so index 2.
        const auto pick =
            std::min(palette.size() - 1, static_cast<std::size_t>(rng_.Unit() * palette.size()));
        p.color = palette[pick];
    } else {
        // Each channel has its own draw, so the result may lie off the straight blend between the
        // two colours.
        for (int c = 0; c < 4; ++c) p.color[c] = Lerp(colorMin[c], colorMax[c], rng_.Unit());
    }
    p.startAlpha = p.color.a;
    return p;
}

}  // namespace platform
