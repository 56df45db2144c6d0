#include "tests/support/HubLog.hpp"

#include "platform/content/ComponentRegistry.hpp"

namespace testing_support {

template <auto Op, class Event>
void HubLog::Apply(Event& e, bool on) {
    if (on)
        e.template Subscribe<Op>(this);
    else
        e.template Unsubscribe<Op>(this);
}

// Subscribes or unsubscribes every handler in one list, so the two directions cannot drift apart.
void HubLog::SubscribeAll(bool on) {
    game::GameManager* h = game::GameManager::Instance();
    if (!h) return;
    Apply<&HubLog::LoadingScreenBegan>(h->OnLoadingScreenBegan, on);
    Apply<&HubLog::LoadingScreenDone>(h->OnLoadingScreenDone, on);
    Apply<&HubLog::PlayerFireBegan>(h->OnPlayerFireBegan, on);
    Apply<&HubLog::LevelAboutToStart>(h->OnLevelAboutToStart, on);
    Apply<&HubLog::LoadEnv>(h->OnLoadEnv, on);
    Apply<&HubLog::LevelStarted>(h->OnLevelStarted, on);
    Apply<&HubLog::LevelFailed>(h->OnLevelFailed, on);
    Apply<&HubLog::LevelComplete>(h->OnLevelComplete, on);
    Apply<&HubLog::HitTarget>(h->OnHitTarget, on);
    Apply<&HubLog::DestroyTarget>(h->OnDestroyTarget, on);
    Apply<&HubLog::PlayerOnPosition>(h->OnPlayerOnPosition, on);
    Apply<&HubLog::ShowObstacles>(h->OnShowObstacles, on);
    Apply<&HubLog::ShowTarget>(h->OnShowTarget, on);
    Apply<&HubLog::GameScoreUpdated>(h->OnGameScoreUpdated, on);
    Apply<&HubLog::ShotFirstTarget>(h->OnShotFirstTarget, on);
    Apply<&HubLog::ReachFinalTarget>(h->OnReachFinalTarget, on);
    Apply<&HubLog::GemHit>(h->OnGemHit, on);
    Apply<&HubLog::GemRewarded>(h->OnGemRewarded, on);
    Apply<&HubLog::GemSpent>(h->OnGemSpent, on);
    Apply<&HubLog::WeaponChange>(h->OnWeaponChange, on);
    Apply<&HubLog::WeaponChangeDone>(h->OnWeaponChangeDone, on);
    Apply<&HubLog::TargetChange>(h->OnTargetChange, on);
    Apply<&HubLog::TargetChangeDone>(h->OnTargetChangeDone, on);
}

void HubLog::OnEnable() {
    SubscribeAll(true);
}

void HubLog::OnDisable() {
    SubscribeAll(false);
}

}  // namespace testing_support

using testing_support::HubLog;
RL_COMPONENT(HubLog);
