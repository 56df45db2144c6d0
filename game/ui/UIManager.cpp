/*
 * Drives the interface around a level from the hub's events, which Connect subscribes to. The
 * start of a loading switches the effects off; its end runs ReloadScene, which has the level
 * manager set up the level and then resets both bars. During play, destroyed targets advance the
 * progress bar and lost life shrinks the target's bar, until the failed or complete panel opens;
 * the next level start closes both. The step counts and the full life-bar size are the state
 * carried between these calls, and panels or bars absent from the scene are skipped.
 */
#include "game/ui/UIManager.hpp"

#include <string>

#include <spdlog/spdlog.h>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/services/OpenUrl.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

void UIManager::Fields(platform::FieldVisitor& v) {
    v("levelFailedPanel", levelFailedPanel);
    v("levelCompletePanel", levelCompletePanel);
    v("openerNotice", openerNotice);
    v("progressBar", progressBar);
    v("targetLifeBar", targetLifeBar);
    v("confettiFX", confettiFX);
    v("starFX", starFX);
    v("bgFX", bgFX);
}

void UIManager::Awake() {
    ClaimInstance(this);
}

void UIManager::Start() {
    // The scene's size of "Life" is the full-life size from now on.
    if (platform::GameObject* life = LifeRect())
        if (auto* rect = life->GetComponent<platform::RectTransform>()) lifeBarSize = rect->size();
}

void UIManager::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    // Without a hub no handler is subscribed, and the screen changes only through direct calls.
    if (!hub) return;
    Subscribe<&UIManager::DisableFX>(links, hub->OnLoadingScreenBegan, this);
    Subscribe<&UIManager::ReloadScene>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&UIManager::ShowGameScreen>(links, hub->OnLevelStarted, this);
    Subscribe<&UIManager::ShowGameFailed>(links, hub->OnLevelFailed, this);
    Subscribe<&UIManager::ShowGameComplete>(links, hub->OnLevelComplete, this);
    Subscribe<&UIManager::UpdateProgressBar>(links, hub->OnDestroyTarget, this);
    Subscribe<&UIManager::SetProgressBar>(links, hub->OnFinalStationPlaced, this);
    Subscribe<&UIManager::TargetLifeShown>(links, hub->OnTargetLifeShown, this);
    Subscribe<&UIManager::TargetLifeLost>(links, hub->OnTargetLifeLost, this);
}

platform::GameObject* UIManager::LifeRect() const {
    return targetLifeBar ? targetLifeBar->Find("Life") : nullptr;
}
platform::GameObject* UIManager::BarFill() const {
    return progressBar ? progressBar->Find("Bg/Bar") : nullptr;
}

static void SetLabel(platform::GameObject* holder, int value) {
    if (!holder) return;
    if (auto* label = holder->GetComponentInChildren<platform::TextLabel>(true))
        label->SetText(std::to_string(value));
}

void UIManager::ReloadScene() {
    // No level manager when the level scene failed to build: nothing to play, but nothing to crash on.
    LevelManager* levels = LevelManager::In(world());
    const bool replay = levels && levels->InitLevelGP();
    const int playerLevel = UserDataManager::In(world())->PlayerLevel();
    // On a replay the labels sit one level lower: with a stored level of 7 they read 6 and 7,
    // otherwise 7 and 8.
    const int shown = replay ? playerLevel - 1 : playerLevel;
    if (progressBar) {
        SetLabel(progressBar->Find("CurLevel"), shown);
        SetLabel(progressBar->Find("NexLevel"), shown + 1);
    }
    // Only x is emptied; y and z stay at 1 because UpdateProgressBar later grows the fill along x
    // alone.
    if (platform::GameObject* fill = BarFill()) fill->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
    TargetLifeBarVisible(false);
    // totalSteps is not touched here: it keeps its value until SetProgressBar receives another.
    currentStep = 0;
}

void UIManager::UpdateProgressBar() {
    // Counted before the check below, so a target destroyed while there is no fill or no total
    // still counts as a step.
    ++currentStep;
    platform::GameObject* fill = BarFill();
    // A level without a final station leaves the fill where it is instead of dividing by zero.
    if (!fill || totalSteps <= 0) return;
    // The casts keep the fraction: 3 steps of 4 give 0.75, where integer division would give 0.
    const float to = static_cast<float>(currentStep) / static_cast<float>(totalSteps);
    platform::TweenLocalScaleAxis(*platform::TweenManager::Of(world()), fill->transform(), platform::Axis::X,
                                  to, {.duration = 0.5f});
}

void UIManager::TargetLifeBarVisible(bool show) {
    if (!targetLifeBar) return;
    targetLifeBar->SetActive(show);
    // Hiding leaves the size alone. Showing restores the full size, so a bar shrunk for one target
    // starts full for the next.
    if (!show) return;
    if (platform::GameObject* life = LifeRect())
        if (auto* rect = life->GetComponent<platform::RectTransform>()) rect->SetSize(lifeBarSize);
}

// The width is taken from the stored full size and not from the current one, so successive hits do
// not compound: with a full width of 200, calls with 0.5 and then 0.25 give 100 and then 50.
void UIManager::UpdateLifeBar(float percent) {
    if (platform::GameObject* life = LifeRect())
        if (auto* rect = life->GetComponent<platform::RectTransform>())
            rect->SetSize({lifeBarSize.x * percent, lifeBarSize.y});
}

void UIManager::TargetLifeShown() {
    TargetLifeBarVisible(true);
}

void UIManager::TargetLifeLost(TargetLife life) {
    // What is left is a fraction of full life, as UpdateLifeBar expects; zero or less hides the
    // bar, so no negative width is ever set from here.
    if (life.left <= 0.0f)
        TargetLifeBarVisible(false);
    else
        UpdateLifeBar(life.left);
}

void UIManager::DisableFX() {
    for (auto* fx : {confettiFX.Get(), starFX.Get(), bgFX.Get()})
        if (fx) fx->SetActive(false);
}

void UIManager::ShowGameScreen() {
    if (levelFailedPanel) {
        levelFailedPanel->SetActive(false);
        // Undoes the zero scale from which ShowGameFailed starts its pop, in case the tween did
        // not run to its end.
        levelFailedPanel->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (levelCompletePanel) levelCompletePanel->SetActive(false);
}

void UIManager::ShowGameFailed() {
    if (!levelFailedPanel) return;
    levelFailedPanel->SetActive(true);
    // The panel pops in once the obstacle that failed the level has flashed, so the player sees what
    // was hit; until then it is there but drawn at no size (and takes no tap).
    platform::Transform& t = levelFailedPanel->transform();
    // Reset on every failure, so the pop starts from nothing again even if the panel was left at
    // full size.
    t.SetLocalScale({0.0f, 0.0f, 1.0f});
    platform::TweenLocalScale(*platform::TweenManager::Of(world()), t, {1.0f, 1.0f, 1.0f},
                              {.duration = kFailedPopSeconds,
                               .delay = kFailedPanelDelay,
                               .ease = platform::Ease::OutBack,
                               .owner = levelFailedPanel->identity()});
}

void UIManager::ShowGameComplete() {
    if (levelCompletePanel) levelCompletePanel->SetActive(true);
    if (confettiFX) confettiFX->SetActive(true);
}

std::string UIManager::StoreAddress() {
    return std::string("market://details?id=") + RL_STORE_ID;
}

void UIManager::OnClickRateUs() {
    const platform::UrlOpener* opener = platform::UrlOpener::Of(world());
    if (!opener) spdlog::warn("url: no opener in this world for {}", StoreAddress());
    // Returns when the address was opened, and also when there is no notice object to show.
    if ((opener && opener->Open(StoreAddress())) || !openerNotice) return;
    // Without an opener the button would seem dead: say so for a moment (the latest click's timer hides it).
    openerNotice->SetActive(true);
    // Each click takes a new number, and its timer hides the notice only if no later click has
    // raised the count. Clicks at 0 and 3 seconds take 1 and 2: the timer at 4 seconds finds 2 and
    // leaves the notice up, and the one at 7 seconds hides it.
    const int shown = ++openerNotices_;
    Invoke(kOpenerNoticeSeconds, [this, shown] {
        if (shown == openerNotices_ && openerNotice) openerNotice->SetActive(false);
    });
}

}  // namespace game
