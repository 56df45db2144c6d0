// A projectile that flies straight, homes in, or is launched on a ballistic arc at its target, and
// explodes when the target is gone, when it falls below the ground, when its timer runs out, or when it
// touches the player (whom it knocks back). It explodes once, however many of those meet in a frame.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/TriggerListener.hpp"

namespace platform {
class GameObject;
}

namespace game {

enum class TurretType { Single = 1, Dual = 2, Catapult = 3 };
// Scene names of the flight modes, indexed by value (0 is not a mode).
const std::vector<std::string_view>& TurretTypeNames();

// The velocity that carries a body from `origen` to `target` in `time` seconds under a gravity whose
// y component is `gravityY`.
glm::vec3 CatapultVelocity(const glm::vec3& target, const glm::vec3& origen, float time, float gravityY);

class Projectile : public platform::Component, public platform::TriggerListener {
public:
    TurretType type = TurretType::Single;
    platform::Ref<platform::GameObject> target;
    bool lockOn = false;
    float speed = 1.0f;
    float turnSpeed = 1.0f;
    bool catapult = false;
    float knockBack = 0.1f;
    float boomTimer = 1.0f;
    platform::Ref<platform::GameObject> explosion;

    void Fields(platform::FieldVisitor& v) override;

    // Copies the explosion template at the projectile and removes the projectile; only the first call
    // does anything.
    void Explosion();
    bool exploded() const { return exploded_; }

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    void Start() override;

private:
    glm::vec3 CalculateCatapult(const glm::vec3& targetPosition, const glm::vec3& origen, float time) const;
    void Fly(const glm::vec3& targetPosition, float dt);

    bool exploded_ = false;
};

}  // namespace game
