/*
 * Builds a headless engine on the start scene and ties a logging component to the hub's events.
 * StartSceneWithLog loads the scene before it adds the component, and Connect then binds one
 * handler per listed event, each of which appends a string to the caller's vector. That vector is
 * shared by raw pointer, so it must outlive the component.
 */
#include "tests/support/HubLog.hpp"

#include <gtest/gtest.h>

#include "game/shared/Subscribe.hpp"
#include "platform/Engine.hpp"

namespace testing_support {

std::unique_ptr<platform::Engine> StartSceneWithLog(const std::string& dataDir,
                                                    std::vector<std::string>& log) {
    auto engine =
        std::make_unique<platform::Engine>(platform::EngineConfig{.headless = true, .dataDir = dataDir});
    platform::World& w = engine->world();
    // ADD_FAILURE records the failure but does not end the test, so a caller has to check the
    // returned pointer before using it.
    if (!w.LoadSceneNow("Scenes/Start")) {
        ADD_FAILURE() << "the start scene did not load";
        return nullptr;
    }
    // The log object goes into the persistent scene, not the start scene. `log` is set only after
    // AddComponent returns; until then Put finds a null pointer and drops the event.
    w.CreateObject("Log", nullptr, &w.persistentScene())->AddComponent<HubLog>()->log = &log;
    return engine;
}

void HubLog::Connect(platform::Connections& links) {
    game::GameManager* h = game::GameManager::Instance();
    // Without a hub at this moment nothing is subscribed and the log stays empty, with no failure
    // reported.
    if (!h) return;
    using game::Subscribe;
    Subscribe<&HubLog::LoadingScreenBegan>(links, h->OnLoadingScreenBegan, this);
    Subscribe<&HubLog::LoadingScreenDone>(links, h->OnLoadingScreenDone, this);
    Subscribe<&HubLog::PlayerFireBegan>(links, h->OnPlayerFireBegan, this);
    Subscribe<&HubLog::LevelAboutToStart>(links, h->OnLevelAboutToStart, this);
    Subscribe<&HubLog::LoadEnv>(links, h->OnLoadEnv, this);
    Subscribe<&HubLog::LevelStarted>(links, h->OnLevelStarted, this);
    Subscribe<&HubLog::LevelFailed>(links, h->OnLevelFailed, this);
    Subscribe<&HubLog::LevelComplete>(links, h->OnLevelComplete, this);
    Subscribe<&HubLog::HitTarget>(links, h->OnHitTarget, this);
    Subscribe<&HubLog::DestroyTarget>(links, h->OnDestroyTarget, this);
    Subscribe<&HubLog::PlayerOnPosition>(links, h->OnPlayerOnPosition, this);
    // The int payload becomes part of the entry: 3 is logged as "OnShowObstacles(3)".
    Subscribe<&HubLog::ShowObstacles>(links, h->OnShowObstacles, this);
    Subscribe<&HubLog::ShowTarget>(links, h->OnShowTarget, this);
    Subscribe<&HubLog::GameScoreUpdated>(links, h->OnGameScoreUpdated, this);
    Subscribe<&HubLog::ShotFirstTarget>(links, h->OnShotFirstTarget, this);
    Subscribe<&HubLog::ReachFinalTarget>(links, h->OnReachFinalTarget, this);
    Subscribe<&HubLog::GemHit>(links, h->OnGemHit, this);
    Subscribe<&HubLog::GemRewarded>(links, h->OnGemRewarded, this);
    Subscribe<&HubLog::GemSpent>(links, h->OnGemSpent, this);
    Subscribe<&HubLog::WeaponChange>(links, h->OnWeaponChange, this);
    Subscribe<&HubLog::WeaponChangeDone>(links, h->OnWeaponChangeDone, this);
    Subscribe<&HubLog::TargetChange>(links, h->OnTargetChange, this);
    Subscribe<&HubLog::TargetChangeDone>(links, h->OnTargetChangeDone, this);
}

}  // namespace testing_support
