/*
 * Runs one station of a level: it places itself on the track, obtains its shape and turns shots
 * into lost life or a break. Hub events drive the rest: the level start refills life and hides
 * obstacles, the show events act only on the station whose ID they carry, and a failed level
 * pauses the obstacles' tweens. After TakeShape the shape is reached only through IShotable, so
 * normal and boss stations share the same code. A missing hub, shape or obstacles child skips the
 * steps that need it.
 */
#include "game/targets/Target.hpp"

#include <spdlog/spdlog.h>

#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shared/DesignerTweens.hpp"
#include "game/shared/Subscribe.hpp"
#include "game/targets/BossShapeController.hpp"
#include "game/targets/IShotable.hpp"
#include "game/targets/TargetShapeController.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Instantiate.hpp"

namespace game {

void Target::Fields(platform::FieldVisitor& v) {
    v("targetID", targetID);
    v("lifeValue", lifeValue);
    v("isFinal", isFinal);
    v("isBoss", isBoss);
}

// Callers must test the result, since shape_ stays empty when TakeShape finds no controller.
IShotable* Target::shotableController() const {
    return platform::ComponentCast<IShotable>(shape_.Get());
}

// Creation, once, when the level root first switches the station on.
void Target::Awake() {
    obstacles = gameObject().Find("Obstacles");
    if (!obstacles) spdlog::warn("targets: station '{}' has no \"Obstacles\" child", gameObject().Path());
    PlaceOnTrack();
    if (isFinal)
        if (GameManager* hub = GameManager::In(world())) hub->FinalStationPlaced(targetID);
    TakeShape();
}

void Target::PlaceOnTrack() {
    const GameManager* hub = GameManager::In(world());
    // Stations line up along z by number: at a spacing of 9, station 3 stands at z = 27. The same
    // 9 is used when there is no hub.
    const float spacing = hub ? hub->targetDistance : 9.0f;
    transform().SetPosition({0.0f, 0.0f, spacing * static_cast<float>(targetID)});
}

void Target::TakeShape() {
    if (isBoss) {
        platform::GameObject* boss = gameObject().Find("Boss");
        shape_ = boss ? boss->GetComponent<BossShapeController>() : nullptr;
        if (!shape_)
            spdlog::warn("targets: boss station '{}' has no \"Boss\" child with a BossShapeController",
                         gameObject().Path());
        return;
    }
    const LevelManager* level = LevelManager::In(world());
    platform::GameObject* tmpl = level ? level->TargetTemplate.Get() : nullptr;
    if (!tmpl) {
        spdlog::warn("targets: station '{}' finds no TargetTemplate on the level manager",
                     gameObject().Path());
        return;
    }
    // The template's own pose is kept as a pose relative to the station.
    platform::GameObject* copy = platform::Instantiate(*tmpl, &gameObject());
    if (!copy) return;
    copy->SetActive(true);  // the scene keeps its template switched off
    shape_ = copy->GetComponent<TargetShapeController>();
    if (!shape_)
        spdlog::warn("targets: the TargetTemplate copied under '{}' has no TargetShapeController",
                     gameObject().Path());
}

void Target::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&Target::showTarget>(links, hub->OnShowTarget, this);
    Subscribe<&Target::targetChanged>(links, hub->OnTargetChangeDone, this);
    Subscribe<&Target::showObstacles>(links, hub->OnShowObstacles, this);
    Subscribe<&Target::StopMotion>(links, hub->OnLevelFailed, this);
    Subscribe<&Target::InitTargetGP>(links, hub->OnLevelAboutToStart, this);
}

void Target::InitTargetGP() {
    // Refilled on each level start rather than once in Awake, so damage from an earlier attempt
    // does not carry over.
    curLifeValue = lifeValue;
    if (IShotable* shape = shotableController()) shape->SetActiveTargetShape();
    if (obstacles) obstacles->SetActive(false);
}

void Target::showObstacles(int ID) {
    if (ID != targetID) return;
    if (obstacles) {
        obstacles->SetActive(true);
        RestartAll(ActiveTweensUnder(*obstacles));
    }
    // Kept outside the obstacles test, so the final station reports being reached even without an
    // obstacles child.
    if (isFinal)
        if (GameManager* hub = GameManager::In(world())) hub->ReachFinalTarget(targetID);
}

void Target::showTarget(int ID) {
    if (ID != targetID) return;
    if (IShotable* shape = shotableController()) shape->ShowUpWithMotion();
    // Life is announced as a share, 1 being full. A station whose lifeValue is 0 announces none
    // here, and its first hit breaks it.
    if (lifeValue > 0.0f)
        if (GameManager* hub = GameManager::In(world())) hub->TargetLifeShown({targetID, 1.0f});
}

void Target::targetChanged() {
    // Only station 1 repeats its entrance after a skin change; the others play theirs when
    // showTarget names them.
    if (targetID != 1) return;
    if (IShotable* shape = shotableController()) shape->ShowUpWithMotion();
}

void Target::StopMotion() {
    if (obstacles) PauseAll(ActiveTweensUnder(*obstacles));
}

void Target::Hit(float firePower) {
    curLifeValue -= firePower;
    // With lifeValue 3 and a firePower of 1, two hits report 2/3 and 1/3 and the third reaches 0
    // and breaks the shape. Testing for <= also catches a shot stronger than the life left.
    if (curLifeValue <= 0.0f) {
        Break();
        return;
    }
    if (IShotable* shape = shotableController()) shape->Hit();
    // A positive life left after a hit implies a positive full life, so the division is safe.
    if (lifeValue > 0.0f)
        if (GameManager* hub = GameManager::In(world()))
            hub->TargetLifeLost({targetID, curLifeValue / lifeValue});
}

// The lethal path, in the order the rest of the game relies on: shape first, game flow last.
void Target::Break() {
    if (IShotable* shape = shotableController()) shape->Destroy();
    StopMotion();
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    // Sends a plain 0 instead of the computed share, so an overshooting shot never reports
    // negative life.
    hub->TargetLifeLost({targetID, 0.0f});
    hub->DestroyTarget();
    // Exactly one of the two follows a break: the final station completes the level, any other
    // calls the next target.
    if (isFinal)
        hub->LevelComplete();
    else
        hub->CallNextTarget(true);
}

}  // namespace game
