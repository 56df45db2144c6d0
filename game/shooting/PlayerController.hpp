// The shooter on the player object: advances from station to station, raises and lowers the weapon
// holder (child "Weapons") as firing becomes available or not, draws the equipped weapon, and fires
// one all-hits ray from the main camera straight down +z per tap, behind a short firing lock.
// Main thread only; Fire is bound to the world tap in the scene, everything else runs from hub events.
#pragma once

#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace game {

class PlayerController : public platform::Component {
public:
    static constexpr float kRayReach = 1.25f;       // × targetDistance
    static constexpr float kEffectPullBack = 0.1f;  // effects sit this much nearer the shooter

    // Designer values
    float fireInterval = 0.0f;
    float forwardSpeed = 1.5f;  // seconds the advance takes
    float forwardDelay = 1.0f;
    float playerInitialOffset = 1.0f;
    platform::Ref<platform::GameObject> muzzleFlashFX;
    platform::Ref<platform::GameObject> gunSmokeFX;
    platform::Ref<platform::GameObject> shotHitFX;
    platform::Ref<platform::GameObject> shotMissedFX;
    platform::Ref<platform::GameObject> gunFireBlock;
    // Written here
    platform::Ref<platform::Animator> armAnimationController;
    bool readyToFire = true;
    float firePower = 1.0f;

    void Fields(platform::FieldVisitor& v) override;

    // One shot; ignored while the firing lock is closed.
    void Fire();
    // Advance to station `currentTargetID` (the payload of OnShowObstacles).
    void MoveForward(int currentTargetID);

    // Where a shot's ray starts (the main camera) and how far it reaches.
    glm::vec3 RayOrigin() const;
    float RayLength() const;

    // What a shot fired now would meet, with no effect on the game (the autoplay bot aims with it).
    struct ShotPreview {
        bool obstacle = false;
        bool target = false;
        bool gem = false;
    };
    ShotPreview PreviewShot() const;

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    struct ShotResult;

    void TakeOut();
    void SetFirePower();
    void FireAvailable();
    void FireUnAvailable();
    void ResetFire();

    void PlayShotEffects();
    ShotResult CastShot() const;
    void Resolve(const ShotResult& shot);
    static void PlaceEffect(platform::GameObject* fx, const glm::vec3& at);
    platform::GameObject* WeaponHolder() const;

    mutable std::vector<platform::RaycastHit> hits_;  // reused by every cast
};

}  // namespace game
