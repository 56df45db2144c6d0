/*
 * Runs a boss's shape from hidden to broken. SetActiveTargetShape finds the model and hides it,
 * ShowUpWithMotion reveals it and restarts the launcher's tweens, Hit punches it, and Destroy ends
 * everything. The tweens collected at the showing are the ones Destroy kills, so the showing has
 * to come first for the break to stop them.
 */
#include "game/targets/BossShapeController.hpp"

#include <spdlog/spdlog.h>

#include "game/data/UserDataManager.hpp"
#include "game/shared/DesignerTweens.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/TargetShape.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

void BossShapeController::Fields(platform::FieldVisitor& v) {
    v("explosionFX", explosionFX);
    v("bossType", bossType);
}

platform::GameObject* BossShapeController::Launcher() const {
    return gameObject().Find("Launcher_Boss");
}

void BossShapeController::SetActiveTargetShape() {
    platform::GameObject* launcher = Launcher();
    // Inactive objects are searched too, so a model already hidden is still found.
    auto* shape = launcher ? launcher->GetComponentInChildren<TargetShape>(true) : nullptr;
    shapeReference = shape ? &shape->gameObject() : nullptr;
    if (!shapeReference) {
        spdlog::warn("targets: boss '{}' has no \"Launcher_Boss\" with a TargetShape", gameObject().Path());
        return;
    }
    shapeReference->SetActive(false);
}

void BossShapeController::ShowUpWithMotion() {
    if (shapeReference) shapeReference->SetActive(true);
    // Emptied first, so a repeated showing does not list the same tweens twice.
    tws.clear();
    if (platform::GameObject* launcher = Launcher())
        for (platform::TweenAnimation* t : TweensOn(*launcher)) tws.emplace_back(t);
    for (auto& t : tws)
        if (t) t->Restart();
}

void BossShapeController::Hit() {
    // Searches from the boss itself, so a hit does not depend on shapeReference having been set.
    if (auto* shape = gameObject().GetComponentInChildren<TargetShape>(true)) shape->HitToScale(kPunch);
}

void BossShapeController::Destroy() {
    for (auto& t : tws)
        if (t) t->Kill();
    if (explosionFX) {
        explosionFX->transform().SetPosition(transform().position());
        explosionFX->SetActive(true);
    }
    // The fragments take their place from the boss's transform, so this runs while the boss is
    // still active.
    if (ExplodeManager* explode = ExplodeManager::In(world())) explode->BossExplode(transform(), bossType);
    ShakeCamera();
    gameObject().SetActive(false);
}

void BossShapeController::ShakeCamera() {
    const UserDataManager* store = UserDataManager::In(world());
    // Without a store there is no setting to read, and the camera shakes.
    if (store && !store->Vibrate()) return;
    platform::Camera* camera = platform::Camera::main(world());
    auto* tweens = platform::TweenManager::Of(world());
    if (!camera || !tweens) return;
    // The boss is the level's last station: no shot is cast from the swinging camera, and the punch lands
    // back on the camera's place exactly.
    const platform::Ref<platform::Camera> held(camera);
    // The camera owns the punch, since Destroy switches the boss off straight after starting it.
    tweens->Punch([held] { return held ? held->transform().localPosition() : glm::vec3(0.0f); },
                  [held](const glm::vec3& p) {
                      if (held) held->transform().SetLocalPosition(p);
                  },
                  {.punch = kShake, .vibrato = kShakeSwings},
                  {.duration = kShakeSeconds, .owner = camera->gameObject().identity()});
}

}  // namespace game
