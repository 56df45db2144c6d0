// The game screen around play: level bar, target life bar, failed and complete panels, the effects
// every loading switches off, and the store link (with a notice when nothing can open it). Its handler of the
// loading-done event is where each level is chosen and started.
#pragma once

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Singleton.hpp"

namespace game {

class UIManager : public platform::Component, public platform::Singleton<UIManager> {
public:
    platform::Ref<platform::GameObject> levelFailedPanel;
    platform::Ref<platform::GameObject> levelCompletePanel;
    // Shown for a moment when the store link finds nothing to open it.
    platform::Ref<platform::GameObject> openerNotice;
    static constexpr float kOpenerNoticeSeconds = 4.0f;
    platform::Ref<platform::GameObject> progressBar;
    platform::Ref<platform::GameObject> targetLifeBar;
    platform::Ref<platform::GameObject> confettiFX;
    platform::Ref<platform::GameObject> starFX;
    platform::Ref<platform::GameObject> bgFX;
    glm::vec2 lifeBarSize{0.0f};
    int totalSteps = 0;
    // The failed panel waits for the failing obstacle's flash (Obstacle::kFlashSeconds), then pops in.
    static constexpr float kFailedPanelDelay = 0.4f;
    static constexpr float kFailedPopSeconds = 0.25f;
    int currentStep = 0;

    void Fields(platform::FieldVisitor& v) override;

    void SetProgressBar(int amount) { totalSteps = amount; }
    void TargetLifeBarVisible(bool show);
    void UpdateLifeBar(float percent);
    void OnClickRateUs();

    // Handlers of the hub's events
    void DisableFX();
    void ReloadScene();
    void ShowGameScreen();
    void ShowGameFailed();
    void ShowGameComplete();
    void UpdateProgressBar();
    void TargetLifeShown();
    // Shrinks the life bar to what is left, and hides it once nothing is.
    void TargetLifeLost(TargetLife life);

    // "market://details?id=" followed by the store identifier of the build.
    static std::string StoreAddress();

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;
    void Start() override;

private:
    platform::GameObject* LifeRect() const;
    platform::GameObject* BarFill() const;

    int openerNotices_ = 0;
};

}  // namespace game
