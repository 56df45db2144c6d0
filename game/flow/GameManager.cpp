/*
 * Turns game actions into events. An operation first updates the running state here or the
 * progress store, then raises its event, so handlers see the new values. LevelStart resets the
 * state and CallNextTarget moves from station to station, while hits and gems add up until
 * LevelComplete pays them into the store and saves.
 */
#include "game/flow/GameManager.hpp"

#include <spdlog/spdlog.h>

#include "game/data/Saturating.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

GameManager::GameManager() = default;

void GameManager::Fields(platform::FieldVisitor& v) {
    v("targetReadyDelay", targetReadyDelay, platform::kSeconds);
    v("obstaclesReadyDelay", obstaclesReadyDelay, platform::kSeconds);
    v("targetDistance", targetDistance);
}

void GameManager::Awake() {
    if (!ClaimInstance(this)) return;
    gameObject().DontDestroyOnLoad();
}

void GameManager::Start() {
    // The hub's object survives level loads, so its sound is never cut by them.
    if (auto* sound = gameObject().GetComponent<platform::AudioSource>()) sound->Play();
}

void GameManager::WeaponChanged() {
    // Read once, so both events carry the same id even if a handler of the first one equips
    // another weapon.
    const int weapon = UserDataManager::In(world())->GunID();
    OnWeaponChange.Raise(weapon);
    OnWeaponChangeDone.Raise(weapon);
}

void GameManager::GemRewarded(Reward reward) {
    // Overwrites whatever balance the caller filled in, so the store must be changed before this
    // call.
    reward.balance = UserDataManager::In(world())->Money();
    OnGemRewarded.Raise(reward);
}

void GameManager::GemSpent(Purchase purchase) {
    purchase.balance = UserDataManager::In(world())->Money();
    OnGemSpent.Raise(purchase);
}

void GameManager::TargetChanged() {
    OnTargetChange.Raise(TargetIDForTheLevel);
    OnTargetChangeDone.Raise(TargetIDForTheLevel);
}

void GameManager::SetUsingTarget(int overrideID) {
    // An override of 1 or less means the equipped skin: with skin 4 equipped, override 0 gives 4,
    // while override 12 fails the range check below and gives 1.
    const int id = overrideID <= 1 ? UserDataManager::In(world())->TargetID() : overrideID;
    TargetIDForTheLevel = id >= 1 && id <= kSkins ? id : 1;
    // A record from another writer may hold any int; warn once a run, not once a station.
    if (TargetIDForTheLevel != id && !warnedUnknownSkin_) {
        warnedUnknownSkin_ = true;
        spdlog::warn("targets: no skin {} (skins are 1 to {}); playing with skin 1", id, kSkins);
    }
}

void GameManager::LoadingScreenDone() {
    const UserDataManager* store = UserDataManager::In(world());
    OnLoadingScreenDone.Raise({store->PlayerLevel(), store->Money(), store->HighScore()});
}

void GameManager::LevelStart() {
    const int level = UserDataManager::In(world())->PlayerLevel();
    // Raised before the reset, so its handlers still find the previous level's station, score and
    // gems here.
    OnLevelAboutToStart.Raise(level);
    currentTargetID = 0;
    // The score carries on from the stored best instead of starting at 0.
    gameScore = UserDataManager::In(world())->HighScore();
    gemCollected = 0;
    bestBeaten = false;
    CallNextTarget(false);
    OnLevelStarted.Raise(level);
}

void GameManager::CallNextTarget(bool delayed) {
    // Moves on at once even when the showing is delayed, so a shot fired during the delay already
    // reports the new station.
    ++currentTargetID;
    if (!delayed) {
        ShowObstacles();
        ShowTarget();
        return;
    }
    DelayShowObstacles();
    DelayShowTarget();
}

// Each delayed call reads the station number when it fires, not when it was started.
void GameManager::DelayShowObstacles() {
    Invoke(obstaclesReadyDelay, [this] { ShowObstacles(); });
}

void GameManager::DelayShowTarget() {
    Invoke(targetReadyDelay, [this] { ShowTarget(); });
}

void GameManager::PlayerFire() {
    const int level = UserDataManager::In(world())->PlayerLevel();
    OnPlayerFireBegan.Raise({currentTargetID, gameScore, level});
    // Raised for every shot while station 1 is current, not just the first.
    if (currentTargetID == 1) OnShotFirstTarget.Raise(level);
}

void GameManager::UpdateGameScore(int scoreToAdd) {
    gameScore = SaturatingAdd(gameScore, scoreToAdd);
    OnGameScoreUpdated.Raise(gameScore);
}

void GameManager::DestroyTarget() {
    UserDataManager* store = UserDataManager::In(world());
    // A target is worth the player's level: at level 7 it adds 7 points.
    UpdateGameScore(store->PlayerLevel());
    store->IncreaseTargetHit();
    OnDestroyTarget.Raise(currentTargetID);
}

void GameManager::GemHit(glm::vec3 where) {
    SaturatingIncrement(gemCollected);
    UserDataManager::In(world())->IncreaseGemHit();
    OnGemHit.Raise({gemCollected, where});
}

void GameManager::LevelFailed() {
    OnLevelFailed.Raise(
        {.level = UserDataManager::In(world())->PlayerLevel(), .score = gameScore, .gems = gemCollected});
}

void GameManager::LevelComplete() {
    // Replaying the last level after finishing them all pays nothing.
    LevelManager* level = LevelManager::In(world());
    UserDataManager* store = UserDataManager::In(world());
    // Taken before LevelUp, so the result names the level just finished.
    LevelResult result{.level = store->PlayerLevel(), .score = gameScore, .gems = gemCollected};
    if (!level || !level->ReplayMaxLevel()) {
        result.paid = true;
        store->LevelUp();
        store->UpdateMoney(gemCollected);
        // Must come before SetHighScore, which would make the two equal. Starting from a best of
        // 40, two targets at level 3 give 46, which beats it.
        bestBeaten = gameScore > store->HighScore();
        store->SetHighScore(gameScore);
        store->SaveData();
        result.bestBeaten = bestBeaten;
    }
    OnLevelComplete.Raise(result);
}

}  // namespace game
