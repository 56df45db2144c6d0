/*
 * Counts down to a volley and, once time is up and the player is in reach, spawns copies of a
 * template and switches them on. Update owns the timer, asks TargetInReach for a target and hands
 * it to Fire, which can also be called directly and leaves the timer alone. Validate checks the
 * template for what the shots need.
 */
#include "game/utility/Turret.hpp"

#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Tag.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

namespace game {

void Turret::Fields(platform::FieldVisitor& v) {
    v.Enum("type", type, TurretTypeNames());
    v("projectile", projectile);
    v("interval", interval, platform::kSeconds);
    v("firstDelay", firstDelay, platform::kSeconds);
    v("range", range);
    v("muzzle", muzzle);
    v("barrelSpacing", barrelSpacing);
}

void Turret::Validate(platform::ContentErrors& out) const {
    const platform::GameObject* p = projectile.Get();
    if (!p) {
        platform::AddFieldError(out, "projectile", "a turret needs a projectile template");
        // The checks below read through p, so a missing template ends here with a single error.
        return;
    }
    if (!p->GetComponent<Projectile>())
        platform::AddFieldError(out, "projectile", "the projectile template has no Projectile");
    // Without these a shot never meets the player, or a catapult ball hangs where it was fired.
    const auto* volume = p->GetComponent<platform::Collider>();
    if (!volume || !volume->isTrigger)
        platform::AddFieldError(out, "projectile", "the projectile template needs a trigger collider");
    if (type == TurretType::Catapult && !p->GetComponent<platform::RigidBody>())
        platform::AddFieldError(out, "projectile", "a catapult's projectile template needs a RigidBody");
}

platform::GameObject* Turret::TargetInReach() const {
    platform::GameObject* player = platform::Tag::FindWithTag(world(), "Player");
    if (!player) return nullptr;
    // Measured from the turret's origin, not the muzzle: with range 12 the reach is the front half
    // of a sphere of radius 12.
    const glm::vec3 to = player->transform().position() - transform().position();
    // Only a player ahead of the barrels: one who has walked past is left alone.
    if (glm::dot(to, transform().forward()) <= 0.0f || glm::length(to) > range) return nullptr;
    return player;
}

void Turret::Update() {
    // Only the starting value of -1 is meant to be negative here: the paths below leave wait_ at 0
    // or at interval. With firstDelay 1.0 and frames of 0.3 s it runs 0.7, 0.4, 0.1, -0.2, so the
    // fourth frame may fire.
    if (wait_ < 0.0f) wait_ = firstDelay;
    wait_ -= world().time().deltaTime;
    if (wait_ > 0.0f) return;
    platform::GameObject* target = TargetInReach();
    // Out of reach, it stays ready and fires the moment the player steps in.
    if (!target) {
        wait_ = 0.0f;
        return;
    }
    Fire(*target);
    wait_ = interval;
}

int Turret::Fire(platform::GameObject& target) {
    const platform::GameObject* original = projectile.Get();
    if (!original) return 0;
    const int barrels = type == TurretType::Dual ? 2 : 1;
    // The w of 1 makes the matrix apply the turret's translation as well as its rotation.
    const glm::vec3 from = glm::vec3(transform().WorldMatrix() * glm::vec4(muzzle, 1.0f));
    int fired = 0;
    for (int i = 0; i < barrels; ++i) {
        // Centres the pair on the muzzle: a spacing of 0.6 gives -0.3 for i = 0 and +0.3 for i =
        // 1.
        const float side = barrels == 1 ? 0.0f : (static_cast<float>(i) - 0.5f) * barrelSpacing;
        platform::GameObject* copy = platform::Instantiate(*original, nullptr, gameObject().scene());
        copy->transform().SetPosition(from + transform().right() * side);
        copy->transform().SetRotation(transform().rotation());
        auto* shot = copy->GetComponent<Projectile>();
        if (!shot) {
            world().Destroy(copy);
            continue;
        }
        shot->type = type;
        shot->catapult = type == TurretType::Catapult;
        shot->target.Set(&target);
        // Switched on last, once pose, type and target are all set.
        copy->SetActive(true);
        ++fired;
    }
    return fired;
}

}  // namespace game
