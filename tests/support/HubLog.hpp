// A component that writes every game event it hears, with its payload, into a shared log; and a
// headless engine on the shipped start scene with one attached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Engine;
}

namespace testing_support {

// A headless engine saving into `dataDir`, the start scene loaded (not yet stepped), its events going
// into `log`. Null (after a test failure) when the scene does not load.
std::unique_ptr<platform::Engine> StartSceneWithLog(const std::string& dataDir,
                                                    std::vector<std::string>& log);

class HubLog : public platform::Component {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void Connect(platform::Connections& links) override;

private:
    void Put(std::string s) {
        if (log) log->push_back(std::move(s));
    }
    void LoadingScreenBegan() { Put("OnLoadingScreenBegan"); }
    void LoadingScreenDone() { Put("OnLoadingScreenDone"); }
    void PlayerFireBegan() { Put("OnPlayerFireBegan"); }
    void LevelAboutToStart() { Put("OnLevelAboutToStart"); }
    void LoadEnv(game::EnvironmentKey k) { Put("OnLoadEnv(" + std::to_string(static_cast<int>(k)) + ")"); }
    void LevelStarted() { Put("OnLevelStarted"); }
    void LevelFailed() { Put("OnLevelFailed"); }
    void LevelComplete() { Put("OnLevelComplete"); }
    void HitTarget() { Put("OnHitTarget"); }
    void DestroyTarget() { Put("OnDestroyTarget"); }
    void PlayerOnPosition() { Put("OnPlayerOnPosition"); }
    void ShowObstacles(int n) { Put("OnShowObstacles(" + std::to_string(n) + ")"); }
    void ShowTarget(int n) { Put("OnShowTarget(" + std::to_string(n) + ")"); }
    void GameScoreUpdated() { Put("OnGameScoreUpdated"); }
    void ShotFirstTarget() { Put("OnShotFirstTarget"); }
    void ReachFinalTarget() { Put("OnReachFinalTarget"); }
    void GemHit() { Put("OnGemHit"); }
    void GemRewarded() { Put("OnGemRewarded"); }
    void GemSpent() { Put("OnGemSpent"); }
    void WeaponChange() { Put("OnWeaponChange"); }
    void WeaponChangeDone() { Put("OnWeaponChangeDone"); }
    void TargetChange() { Put("OnTargetChange"); }
    void TargetChangeDone() { Put("OnTargetChangeDone"); }
};

}  // namespace testing_support
