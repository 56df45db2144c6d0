/*
 * Flies a projectile according to its mode and ends it once. Start aims a Single shot and arms a
 * catapult; each Update first checks for a lost target, the ground and the timer, and only then
 * lets Fly move the shot. OnTriggerEnter pushes the player away on contact. Every ending goes
 * through Explosion, which sets exploded_ before it does anything else, so later updates and
 * triggers return early.
 */
#include "game/utility/Projectile.hpp"

#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Tag.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/LookAt.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace game {

namespace {

// Below this height a projectile has gone through the ground.
constexpr float kGroundLevel = -0.2f;
// A knocked-back player stands at this height.
constexpr float kPlayerHeight = 1.0f;
// What a world without physics falls under.
constexpr float kDefaultGravityY = -9.81f;

}  // namespace

const std::vector<std::string_view>& TurretTypeNames() {
    // The order must follow the values of TurretType: "Catapult" sits at index 3 because its
    // enumerator is 3.
    static const std::vector<std::string_view> names{"", "Single", "Dual", "Catapult"};
    return names;
}

glm::vec3 CatapultVelocity(const glm::vec3& target, const glm::vec3& origen, float time, float gravityY) {
    const glm::vec3 d = target - origen;
    const glm::vec3 h{d.x, 0.0f, d.z};
    const float length = glm::length(h);
    // A target straight above or below has no horizontal direction, and dividing by its zero
    // length would give NaN.
    const glm::vec3 horizontal = length > 0.0f ? h / length * (length / time) : glm::vec3(0.0f);
    // Solves height = v * time - g * time² / 2 for v, with gravity taken as downward whatever its
    // sign. A target 10 away along x at the same height, with time 1 and gravity -9.81, gives (10,
    // 4.905, 0). The time must be above zero, since both parts divide by it.
    const float vertical = d.y / time + 0.5f * std::abs(gravityY) * time;
    return {horizontal.x, vertical, horizontal.z};
}

void Projectile::Fields(platform::FieldVisitor& v) {
    v.Enum("type", type, TurretTypeNames());
    v("target", target);
    v("lockOn", lockOn);
    v("speed", speed);
    v("turnSpeed", turnSpeed);
    v("catapult", catapult);
    v("knockBack", knockBack);
    v("boomTimer", boomTimer);
    v("explosion", explosion);
}

void Projectile::Start() {
    // Arms the one launch that Fly makes; Fly clears lockOn again afterwards.
    if (catapult) lockOn = true;
    // A Single shot never turns in flight, so its whole course is set here.
    if (type == TurretType::Single)
        if (platform::GameObject* t = target.Get()) platform::LookAt(transform(), t->transform().position());
}

glm::vec3 Projectile::CalculateCatapult(const glm::vec3& targetPosition, const glm::vec3& origen,
                                        float time) const {
    const platform::PhysicsWorld* physics = platform::PhysicsWorld::Of(world());
    return CatapultVelocity(targetPosition, origen, time, physics ? physics->gravity().y : kDefaultGravityY);
}

void Projectile::Update() {
    if (exploded_) return;
    platform::GameObject* t = target.Get();
    if (!t || transform().position().y < kGroundLevel) {
        Explosion();
        return;
    }
    boomTimer -= world().time().deltaTime;
    if (boomTimer < 0.0f) {
        Explosion();
        return;
    }
    Fly(t->transform().position(), world().time().deltaTime);
}

void Projectile::Fly(const glm::vec3& targetPosition, float dt) {
    platform::Transform& self = transform();
    switch (type) {
        case TurretType::Single:
            // Single covers twice its speed: at speed 10 and a frame of 0.02 seconds it moves 0.4,
            // where Dual moves 0.2.
            self.SetPosition(self.position() + self.forward() * (speed * dt * 2.0f));
            break;
        case TurretType::Dual: {
            // Worked out before the step but applied after it, so each frame still travels along
            // the old heading.
            const glm::vec3 facing =
                platform::RotateTowards(self.forward(), targetPosition - self.position(), turnSpeed * dt);
            self.SetPosition(self.position() + self.forward() * (speed * dt));
            platform::LookAlong(self, facing);
            break;
        }
        case TurretType::Catapult:
            if (!lockOn) break;
            // The flight time is fixed at one second, so a farther target gets a faster launch,
            // not a longer flight.
            if (auto* body = gameObject().GetComponent<platform::RigidBody>())
                body->SetVelocity(CalculateCatapult(targetPosition, self.position(), 1.0f));
            // Cleared even without a body, so the launch is tried once and the velocity is not set
            // again on later frames.
            lockOn = false;
            break;
    }
}

void Projectile::OnTriggerEnter(platform::Collider& other) {
    if (exploded_) return;
    platform::GameObject& hit = other.gameObject();
    if (!platform::Tag::Has(hit, "Player")) return;
    platform::Transform& player = hit.transform();
    const glm::vec3 away = player.position() - transform().position();
    // A player standing exactly on the projectile has no "away": it is only set on its feet.
    glm::vec3 pushed = player.position();
    // The push is knockBack long at any distance, but its vertical part is lost when y is
    // overwritten below.
    if (glm::dot(away, away) > 0.0f) pushed += glm::normalize(away) * knockBack;
    pushed.y = kPlayerHeight;
    player.SetPosition(pushed);
    Explosion();
}

void Projectile::Explosion() {
    if (exploded_) return;
    exploded_ = true;
    if (const platform::GameObject* effect = explosion.Get()) {
        platform::GameObject* copy = platform::Instantiate(*effect, nullptr, gameObject().scene());
        copy->transform().SetPosition(transform().position());
        copy->transform().SetRotation(transform().rotation());
        // Switched on last, so a template kept inactive first appears already in place.
        copy->SetActive(true);
    } else {
        spdlog::warn("projectile {}: no explosion template; it vanishes without one", gameObject().Path());
    }
    world().Destroy(&gameObject());
}

}  // namespace game
