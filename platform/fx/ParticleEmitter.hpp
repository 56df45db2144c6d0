// A small CPU particle effect (confetti, hit sparks, smoke): a burst each time it is enabled and/or a
// steady rate, with random colour, size, speed, direction cone, spin and lifetime, pulled by gravity.
// Deterministic: the random source is seeded from the engine seed, the object's path and `seed`.
// The renderer reads the live particles through particles(). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.hpp"
#include "platform/fx/FxRandom.hpp"
#include "platform/fx/Particle.hpp"

namespace platform {

enum class EffectEnd : std::uint8_t {
    Nothing,
    Deactivate,  // switches its object off, so the next activation plays the effect again
    Destroy,     // removes its object (effect copies placed from templates)
};

class ParticleEmitter : public Component {
public:
    int burstCount = 20;
    bool emitOnEnable = true;        // the burst, on every enable
    float rate = 0.0f;               // particles per second while emitting
    float duration = 0.0f;           // seconds of steady emission after each enable; 0 = as long as enabled
    glm::vec2 lifetime{0.8f, 1.2f};  // each range is [min, max]
    glm::vec2 size{0.05f, 0.12f};
    glm::vec2 speed{2.0f, 4.0f};
    glm::vec2 spin{0.0f, 0.0f};             // degrees per second
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // local axis of the emission cone
    float spread = 30.0f;                   // half-angle of the cone, degrees (180: every way)
    float radius = 0.0f;                    // particles start inside this sphere
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;  // velocity lost per second, as a fraction
    glm::vec4 colorMin{1.0f};
    glm::vec4 colorMax{1.0f};
    std::vector<glm::vec4> palette;  // when set, each particle takes one of these instead
    bool fadeOut = true;
    int maxParticles = 256;
    int seed = 0;
    EffectEnd whenDone = EffectEnd::Nothing;

    void Fields(FieldVisitor& v) override;
    void Update() override;

    // Adds `count` particles now (capped by maxParticles).
    void Emit(int count);
    void Clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t liveCount() const { return particles_.size(); }
    // No particle alive and no steady emission still to come.
    bool isDone() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Simulate(float dt);
    void EmitSteady(float dt);
    void SeedOnce();
    Particle Spawn();
    glm::vec3 EmitAxis() const;
    glm::vec3 RandomInCone(const glm::vec3& axis, float halfAngle);
    void FinishIfDone();

    std::vector<Particle> particles_;
    FxRandom rng_;
    bool seeded_ = false;
    int pendingBurst_ = 0;
    float emitTime_ = 0.0f;
    float carry_ = 0.0f;  // fraction of a particle owed by the steady rate
    bool played_ = false;
};

}  // namespace platform
