/*
 * Fires shots down the track and moves the player from station to station, driven by hub events.
 * The end of loading or of a weapon change runs TakeOut, which sets the animator and fire power.
 * Showing obstacles starts MoveForward, which reports to the hub on arrival; the hub's position
 * event lifts the fire block, and its destroyed-target event puts it back. Fire casts one ray,
 * gathers the hits by kind into a ShotResult and lets Resolve decide the outcome. PreviewShot runs
 * the same cast without effects or consequences.
 */
#include "game/shooting/PlayerController.hpp"

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

namespace {
constexpr glm::vec3 kDownTrack{0.0f, 0.0f, 1.0f};
// Rotations of the weapon holder: upright while firing is open, turned aside while it is blocked.
constexpr glm::vec3 kHolderUp{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kHolderAway{10.0f, -3.0f, 0.0f};
constexpr float kHolderTurn = 0.3f;
// Used only when turning away, so the holder stays put for a moment first; turning back starts at
// once.
constexpr float kHolderAwayDelay = 0.5f;

void Activate(platform::GameObject* fx) {
    if (fx) fx->SetActive(true);
}
void Deactivate(platform::GameObject* fx) {
    if (fx) fx->SetActive(false);
}
}  // namespace

// What one ray met: for each kind the last hit carrying it, and the point of the last marked hit.
struct PlayerController::ShotResult {
    platform::Ref<Obstacle> obstacle;
    platform::Ref<Target> target;
    platform::Ref<Gem> gem;
    glm::vec3 point{0.0f};
};

void PlayerController::Fields(platform::FieldVisitor& v) {
    v("fireInterval", fireInterval, platform::kSeconds);
    v("forwardSpeed", forwardSpeed, platform::kSeconds);
    v("forwardDelay", forwardDelay, platform::kSeconds);
    v("playerInitialOffset", playerInitialOffset);
    v("muzzleFlashFX", muzzleFlashFX);
    v("gunSmokeFX", gunSmokeFX);
    v("shotHitFX", shotHitFX);
    v("shotMissedFX", shotMissedFX);
    v("gunFireBlock", gunFireBlock);
}

void PlayerController::Awake() {
    // MoveForward computes this same z for station 1, so the first advance ends where the player
    // already stands.
    transform().SetPosition({0.0f, 0.0f, playerInitialOffset});
    for (auto* fx : {muzzleFlashFX.Get(), gunSmokeFX.Get(), shotHitFX.Get(), shotMissedFX.Get()})
        Deactivate(fx);
}

void PlayerController::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&PlayerController::TakeOut>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&PlayerController::TakeOut>(links, hub->OnWeaponChangeDone, this);
    Subscribe<&PlayerController::MoveForward>(links, hub->OnShowObstacles, this);
    Subscribe<&PlayerController::FireAvailable>(links, hub->OnPlayerOnPosition, this);
    Subscribe<&PlayerController::FireUnAvailable>(links, hub->OnDestroyTarget, this);
}

// ---- firing ------------------------------------------------------------------------

void PlayerController::Fire() {
    // readyToFire tracks only the interval between shots; the block between stations works through
    // the gunFireBlock object instead.
    if (!readyToFire) return;
    GameManager::In(world())->PlayerFire();
    PlayShotEffects();
    Resolve(CastShot());
    readyToFire = false;
    Invoke(fireInterval, [this] { ResetFire(); });
}

void PlayerController::ResetFire() {
    readyToFire = true;
}

void PlayerController::PlayShotEffects() {
    if (armAnimationController) armAnimationController->SetTrigger("Fire");
    Activate(muzzleFlashFX.Get());
    Activate(gunSmokeFX.Get());
    if (auto* transitions = gameObject().GetComponent<platform::TransitionSet>()) transitions->Begin();
}

// The hits come in the order the physics query reports them; no sorting by distance.
PlayerController::ShotResult PlayerController::CastShot() const {
    // Fire and PreviewShot fill the same hits_ member, so nothing should keep references into it
    // across casts.
    platform::PhysicsWorld::Of(world())->RaycastAll(RayOrigin(), kDownTrack, RayLength(), hits_);
    ShotResult shot;
    for (const platform::RaycastHit& hit : hits_) {
        if (!hit.gameObject) continue;
        bool marked = false;
        // The three tests are independent, so one object carrying two kinds fills both fields.
        if (auto* o = hit.gameObject->GetComponent<Obstacle>()) shot.obstacle = o, marked = true;
        if (auto* t = hit.gameObject->GetComponent<Target>()) shot.target = t, marked = true;
        if (auto* g = hit.gameObject->GetComponent<Gem>()) shot.gem = g, marked = true;
        if (marked) shot.point = hit.point;
    }
    // The ray runs along +z, so taking from z moves the effect back toward the shooter, in front
    // of the surface it met.
    shot.point.z -= kEffectPullBack;
    return shot;
}

PlayerController::ShotPreview PlayerController::PreviewShot() const {
    const ShotResult shot = CastShot();
    return {.obstacle = shot.obstacle.IsValid(), .target = shot.target.IsValid(), .gem = shot.gem.IsValid()};
}

// Obstacle first, wherever it stands on the ray; then the target, and only with it the gem.
void PlayerController::Resolve(const ShotResult& shot) {
    GameManager* hub = GameManager::In(world());
    if (shot.obstacle) {
        PlaceEffect(shotMissedFX.Get(), shot.point);
        shot.obstacle->Flash();
        hub->LevelFailed();
        // An obstacle fails the level even when the same ray also met a target, which then takes
        // no damage.
        return;
    }
    if (!shot.target) return;
    PlaceEffect(shotHitFX.Get(), shot.point);
    shot.target->Hit(firePower);
    // Life is read after Hit, so the flag reflects what this shot left; a value of 0 or below
    // counts as broken.
    hub->HitTarget({shot.target->targetID, shot.target->curLifeValue <= 0.0f});
    if (shot.gem) shot.gem->Hit();
}

void PlayerController::PlaceEffect(platform::GameObject* fx, const glm::vec3& at) {
    if (!fx) return;
    fx->transform().SetPosition(at);
    fx->SetActive(true);
}

float PlayerController::RayLength() const {
    return GameManager::In(world())->targetDistance * kRayReach;
}

// The camera travels with the player; without one (a bare test rig) the player's own position serves.
glm::vec3 PlayerController::RayOrigin() const {
    if (platform::Camera* camera = platform::Camera::main(world())) return camera->transform().position();
    return transform().position();
}

// ---- advancing ---------------------------------------------------------------------

void PlayerController::MoveForward(int currentTargetID) {
    const float distance = GameManager::In(world())->targetDistance;
    platform::TweenSettings s;
    // Station 1 keeps the default settings, without the configured speed and delay, as it needs no
    // travel from the starting position.
    if (currentTargetID > 1) {
        s.duration = forwardSpeed;
        s.delay = forwardDelay;
    }
    s.owner = identity();
    // Captures the world, not this, and looks the hub up when the move ends, so a hub gone by then
    // is skipped.
    s.onComplete = [w = &world(), currentTargetID] {
        if (GameManager* hub = GameManager::In(*w)) hub->PlayerOnPosition(currentTargetID);
    };
    // With distance 10 and offset -4, station 1 gives -4 and station 3 gives 10 * 2 - 4 = 16.
    const float z = distance * static_cast<float>(currentTargetID - 1) + playerInitialOffset;
    platform::TweenPositionAxis(*platform::TweenManager::Of(world()), transform(), platform::Axis::Z, z,
                                std::move(s));
}

platform::GameObject* PlayerController::WeaponHolder() const {
    return gameObject().Find("Weapons");
}

void PlayerController::FireAvailable() {
    // Done before the holder lookup, so the block is lifted even when no holder is found.
    Deactivate(gunFireBlock.Get());
    if (platform::GameObject* holder = WeaponHolder())
        platform::TweenLocalRotation(
            *platform::TweenManager::Of(world()), holder->transform(), kHolderUp,
            {.duration = kHolderTurn, .ease = platform::Ease::InOutBack, .owner = holder->identity()});
}

void PlayerController::FireUnAvailable() {
    Activate(gunFireBlock.Get());
    if (platform::GameObject* holder = WeaponHolder())
        platform::TweenLocalRotation(
            *platform::TweenManager::Of(world()), holder->transform(), kHolderAway,
            {.duration = kHolderTurn, .delay = kHolderAwayDelay, .owner = holder->identity()});
}

// ---- the weapon --------------------------------------------------------------------

void PlayerController::TakeOut() {
    WeaponsManager* weapons = WeaponsManager::In(world());
    if (!weapons) return;
    // The switch comes first, so the animator and fire power read below follow the weapon just
    // made active.
    weapons->SetActiveWeapon();
    armAnimationController = weapons->GetActiveAnimator();
    if (armAnimationController) armAnimationController->SetTrigger("TakeOut");
    SetFirePower();
}

void PlayerController::SetFirePower() {
    // Kept in a field, so a changed power reaches the shots only when this runs again. The manager
    // must exist, which TakeOut checks before calling.
    firePower = WeaponsManager::In(world())->GetWeaponPower(-1);
}

}  // namespace game
