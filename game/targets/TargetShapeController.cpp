/*
 * Keeps one skin object of the list active and directs the station's entrance, hits and break-up
 * at it. ShowSkin sets shapeReference, which the other steps read, so they act on no skin until
 * one has been chosen.
 */
#include "game/targets/TargetShapeController.hpp"

#include <spdlog/spdlog.h>

#include "game/flow/GameManager.hpp"
#include "game/shared/DesignerTweens.hpp"
#include "game/shared/Subscribe.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/TargetShape.hpp"
#include "platform/content/FieldVisitor.hpp"

namespace game {

void TargetShapeController::Fields(platform::FieldVisitor& v) {
    v("targetSkins", targetSkins);
}

void TargetShapeController::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::In(world()))
        Subscribe<&TargetShapeController::ShowSkin>(links, hub->OnTargetChange, this);
}

// With three entries, ids 0 to 2 select their own entry if it is set, and id 5 falls back to entry
// 1. With fewer than two entries there is no fallback and the result is null.
platform::GameObject* TargetShapeController::SkinFor(int skinID) {
    const int n = static_cast<int>(targetSkins.size());
    if (skinID >= 0 && skinID < n && targetSkins[skinID]) return targetSkins[skinID].Get();
    // One flag covers all ids, so only the first missing skin of this station is logged.
    if (!warnedSkin_) {
        warnedSkin_ = true;
        spdlog::warn("targets: '{}' has no skin {}; showing skin 1", gameObject().Path(), skinID);
    }
    return n > 1 ? targetSkins[1].Get() : nullptr;
}

void TargetShapeController::SetActiveTargetShape() {
    const GameManager* hub = GameManager::In(world());
    ShowSkin(hub ? hub->TargetIDForTheLevel : 1);
}

void TargetShapeController::ShowSkin(int skinID) {
    shapeReference = SkinFor(skinID);
    // All skins go off before the chosen one goes on, since the chosen one is in the same list.
    for (auto& skin : targetSkins)
        if (skin) skin->SetActive(false);
    if (shapeReference) shapeReference->SetActive(true);
}

void TargetShapeController::ShowUpWithMotion() {
    if (shapeReference) RestartAll(TweensOn(*shapeReference));
}

void TargetShapeController::Hit() {
    if (!shapeReference) return;
    if (auto* shape = shapeReference->GetComponentInChildren<TargetShape>(true)) shape->HitToScale(kPunch);
}

void TargetShapeController::Destroy() {
    if (ExplodeManager* explode = ExplodeManager::In(world())) explode->Explode(transform());
    if (shapeReference) shapeReference->SetActive(false);
}

}  // namespace game
