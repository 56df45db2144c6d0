#include "tests/support/HubLog.hpp"

#include "platform/content/ComponentRegistry.hpp"

namespace testing_support {

// Subscribes or unsubscribes every handler in one list, so the two directions cannot drift apart.
template <class Fn>
void HubLog::ForEach(Fn&& fn) {
    game::GameManager* h = game::GameManager::Instance();
    if (!h) return;
    fn(h->OnLoadingScreenBegan, &HubLog::LoadingScreenBegan);
    fn(h->OnLoadingScreenDone, &HubLog::LoadingScreenDone);
    fn(h->OnPlayerFireBegan, &HubLog::PlayerFireBegan);
    fn(h->OnLevelAboutToStart, &HubLog::LevelAboutToStart);
    fn(h->OnLoadEnv, &HubLog::LoadEnv);
    fn(h->OnLevelStarted, &HubLog::LevelStarted);
    fn(h->OnLevelFailed, &HubLog::LevelFailed);
    fn(h->OnLevelComplete, &HubLog::LevelComplete);
    fn(h->OnHitTarget, &HubLog::HitTarget);
    fn(h->OnDestroyTarget, &HubLog::DestroyTarget);
    fn(h->OnPlayerOnPosition, &HubLog::PlayerOnPosition);
    fn(h->OnShowObstacles, &HubLog::ShowObstacles);
    fn(h->OnShowTarget, &HubLog::ShowTarget);
    fn(h->OnGameScoreUpdated, &HubLog::GameScoreUpdated);
    fn(h->OnShotFirstTarget, &HubLog::ShotFirstTarget);
    fn(h->OnReachFinalTarget, &HubLog::ReachFinalTarget);
    fn(h->OnGemHit, &HubLog::GemHit);
    fn(h->OnGemRewarded, &HubLog::GemRewarded);
    fn(h->OnGemSpent, &HubLog::GemSpent);
    fn(h->OnWeaponChange, &HubLog::WeaponChange);
    fn(h->OnWeaponChangeDone, &HubLog::WeaponChangeDone);
    fn(h->OnTargetChange, &HubLog::TargetChange);
    fn(h->OnTargetChangeDone, &HubLog::TargetChangeDone);
}

void HubLog::OnEnable() {
    ForEach([this](auto& event, auto op) { event.Subscribe(this, op); });
}

void HubLog::OnDisable() {
    ForEach([this](auto& event, auto op) { event.Unsubscribe(this, op); });
}

}  // namespace testing_support

using testing_support::HubLog;
RL_COMPONENT(HubLog);
