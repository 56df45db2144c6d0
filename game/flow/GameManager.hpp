// The game's event hub and the running state of the level: current station, score, gems, skin.
// Components that cause something call an operation here; components that react subscribe to the
// matching event when enabled. Lives for the whole run. Main thread only.
#pragma once

#include "game/shared/EnvironmentKey.hpp"
#include "game/shared/GameEvent.hpp"
#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class GameManager : public platform::Component, public platform::Singleton<GameManager> {
public:
    GameManager();

    // Skin ids run 1 to kSkins: one shape and one fragment list for each.
    static constexpr int kSkins = 9;

    // Designer values
    float targetReadyDelay = 0.0f;
    float obstaclesReadyDelay = 0.0f;
    float targetDistance = 9.0f;
    // Running state
    int TargetIDForTheLevel = 0;
    int currentTargetID = 0;
    int gameScore = 0;
    int gemCollected = 0;
    // The last completed level raised the stored best score (the complete panel marks it).
    bool bestBeaten = false;

    // The 24 events, in declaration order, each carrying what happened: the station and effect of a hit,
    // the station destroyed, the score, the gems collected, the level and its result, the level whose
    // first shot was fired, the weapon or skin now in use, what was bought or claimed.
    GameEvent<> OnLoadingScreenBegan;
    GameEvent<Standing> OnLoadingScreenDone;
    GameEvent<Shot> OnPlayerFireBegan;
    GameEvent<int> OnLevelAboutToStart;
    GameEvent<EnvironmentKey> OnLoadEnv;
    GameEvent<int> OnLevelStarted;
    GameEvent<LevelResult> OnLevelFailed;
    GameEvent<LevelResult> OnLevelComplete;
    GameEvent<TargetHit> OnHitTarget;
    GameEvent<int> OnDestroyTarget;
    GameEvent<int> OnPlayerOnPosition;
    GameEvent<int> OnShowObstacles;
    GameEvent<int> OnShowTarget;
    GameEvent<int> OnGameScoreUpdated;
    GameEvent<int> OnShotFirstTarget;
    GameEvent<int> OnReachFinalTarget;
    GameEvent<GemPickup> OnGemHit;
    GameEvent<const Reward&> OnGemRewarded;
    GameEvent<Purchase> OnGemSpent;
    GameEvent<int> OnWeaponChange;
    GameEvent<int> OnWeaponChangeDone;
    GameEvent<int> OnTargetChange;
    GameEvent<int> OnTargetChangeDone;
    GameEvent<int> OnTargetOverride;
    // What a station shows on the game screen: the final one's number (the level's steps) when it is
    // placed, its target's life when the target shows up and when it loses life.
    GameEvent<int> OnFinalStationPlaced;
    GameEvent<TargetLife> OnTargetLifeShown;
    GameEvent<TargetLife> OnTargetLifeLost;

    void Fields(platform::FieldVisitor& v) override;

    // Operations that only raise an event
    void LoadingScreenBegan() { OnLoadingScreenBegan.Raise(); }
    // Raised with the player's standing in the store.
    void LoadingScreenDone();
    // The weapon stands at `station`'s firing position.
    void PlayerOnPosition(int station) { OnPlayerOnPosition.Raise(station); }
    void LoadEnv(EnvironmentKey env) { OnLoadEnv.Raise(env); }
    // The shooter says which station its shot met: by the time it raises this, a lethal hit has already
    // moved the hub on to the next station.
    void HitTarget(TargetHit hit = {}) { OnHitTarget.Raise(hit); }
    // The final station, `station`, shows its obstacles.
    void ReachFinalTarget(int station) { OnReachFinalTarget.Raise(station); }
    // Both raise their event with the money the store holds after the change.
    void GemRewarded(Reward reward);
    void GemSpent(Purchase purchase);
    void WeaponChanged();
    void TargetChanged();
    void TargetOverride(int id) { OnTargetOverride.Raise(id); }
    void FinalStationPlaced(int station) { OnFinalStationPlaced.Raise(station); }
    void TargetLifeShown(TargetLife life) { OnTargetLifeShown.Raise(life); }
    void TargetLifeLost(TargetLife life) { OnTargetLifeLost.Raise(life); }

    // Operations with state
    // An id outside the skins (override or equipped) plays as skin 1, with one warning a run.
    void SetUsingTarget(int overrideID);
    void LevelStart();
    void CallNextTarget(bool delayed);
    void PlayerFire();
    void UpdateGameScore(int scoreToAdd);
    void DestroyTarget();
    // `where`: the gem's place in the world, which the coins fly from.
    void GemHit(glm::vec3 where = glm::vec3(0.0f));
    void LevelFailed();
    void LevelComplete();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowObstacles() { OnShowObstacles.Raise(currentTargetID); }
    void ShowTarget() { OnShowTarget.Raise(currentTargetID); }
    void DelayShowObstacles();
    void DelayShowTarget();

    bool warnedUnknownSkin_ = false;
};

}  // namespace game
