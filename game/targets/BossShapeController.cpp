#include "game/targets/BossShapeController.hpp"

#include <spdlog/spdlog.h>

#include "game/shared/DesignerTweens.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/TargetShape.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/tween/TweenAnimation.hpp"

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
    tws.clear();
    if (platform::GameObject* launcher = Launcher())
        for (platform::TweenAnimation* t : TweensOn(*launcher)) tws.emplace_back(t);
    for (auto& t : tws)
        if (t) t->Restart();
}

void BossShapeController::Hit() {
    if (auto* shape = gameObject().GetComponentInChildren<TargetShape>(true)) shape->HitToScale(kPunch);
}

void BossShapeController::Destroy() {
    for (auto& t : tws)
        if (t) t->Kill();
    if (explosionFX) {
        explosionFX->transform().SetPosition(transform().position());
        explosionFX->SetActive(true);
    }
    if (ExplodeManager* explode = ExplodeManager::Instance()) explode->BossExplode(transform(), bossType);
    gameObject().SetActive(false);
}

}  // namespace game

using game::BossShapeController;
RL_COMPONENT(BossShapeController);
