// A launcher placed at a station: while the player (the object tagged "Player") stands in front of it
// and within range, it fires a copy of its projectile template at the player every `interval` seconds,
// two side by side for a dual turret. The copies live in the turret's scene and go with it.
#pragma once

#include <glm/glm.hpp>

#include "game/utility/Projectile.hpp"
#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class GameObject;
}

namespace game {

class Turret : public platform::Component {
public:
    TurretType type = TurretType::Single;
    // An inactive object carrying a Projectile (and, for a catapult, a rigid body and a trigger).
    platform::Ref<platform::GameObject> projectile;
    float interval = 2.0f;
    float firstDelay = 1.0f;
    float range = 12.0f;
    // Where the projectiles leave, in the turret's local space.
    glm::vec3 muzzle{0.0f, 1.0f, 0.0f};
    // Side distance between a dual turret's two barrels.
    float barrelSpacing = 0.6f;

    void Fields(platform::FieldVisitor& v) override;
    void Validate(platform::ContentErrors& out) const override;
    void Update() override;

    // Fires one volley at `target` now; returns how many projectiles left.
    int Fire(platform::GameObject& target);

private:
    platform::GameObject* TargetInReach() const;

    float wait_ = -1.0f;  // seconds to the next volley; below 0 before the first frame
};

}  // namespace game
