/*
 * Rebuilds the whole panel from the current level, hub and store state on every enable, so nothing
 * from an earlier level stays on show. The content is chosen first, then the numbers are filled
 * in, and the effects and the panel's tween start last. Each step skips the objects or managers it
 * can't find, so a reduced scene still shows the rest.
 */
#include "game/ui/LevelComplete.hpp"

#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shared/DesignerTweens.hpp"
#include "game/ui/UIManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

namespace {
void Show(platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetText(platform::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* label = o->GetComponentInChildren<platform::TextLabel>(true)) label->SetText(text);
}
}  // namespace

void LevelComplete::OnEnable() {
    ChooseContent();
    ShowResults();
    LightEffects();
    PlayOwnTween();
}

void LevelComplete::ChooseContent() {
    // Without a level scene there is no last level to speak of: the normal content shows.
    const LevelManager* levels = LevelManager::In(world());
    // Either condition is enough: standing on the last level, or replaying the highest one.
    const bool last = levels && (levels->LastLevel() || levels->ReplayMaxLevel());
    platform::GameObject& panel = gameObject();
    Show(panel.Find("LastLevel"), last);
    // Binding waits until the last-level group is needed, so other levels never attach the
    // listener.
    if (last) BindRateButton();
    Show(panel.Find("Text"), !last);
    Show(panel.Find("ContinueBtn"), !last);
}

void LevelComplete::BindRateButton() {
    // The subscription doubles as the "already bound" mark. If the button was not found, it stays
    // empty and the next last-level show tries again.
    if (rateClick_) return;
    platform::GameObject* rate = gameObject().Find("LastLevel/RateButton");
    auto* button = rate ? rate->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    // The click captures the world and looks the UIManager up when it happens, so it holds no
    // pointer to a manager that may have been replaced.
    rateClick_ = button->AddListener([w = &world()] {
        if (UIManager* ui = UIManager::In(*w)) ui->OnClickRateUs();
    });
}

void LevelComplete::ShowResults() {
    const GameManager* hub = GameManager::In(world());
    if (!hub) return;
    // Appended, not "+" + string: GCC 12's optimiser warns falsely (-Wrestrict) on that form.
    std::string gems = "+";
    gems += std::to_string(hub->gemCollected);
    SetText(gameObject().Find("Results/Gems/Value"), gems);
    SetText(gameObject().Find("Results/Score/Value"), std::to_string(hub->gameScore));
    // The best score as stored now, marked when this level raised it.
    if (const UserDataManager* store = UserDataManager::In(world()))
        SetText(gameObject().Find("Results/Best/Value"), std::to_string(store->HighScore()));
    // The caption and the new-best mark are opposites of one flag, so exactly one of them is
    // switched on.
    Show(gameObject().Find("Results/Best/Caption"), !hub->bestBeaten);
    Show(gameObject().Find("Results/Best/NewMark"), hub->bestBeaten);
}

void LevelComplete::LightEffects() {
    const UIManager* ui = UIManager::In(world());
    if (!ui) return;
    // The loading screen's DisableFX puts them out again.
    for (platform::GameObject* fx : {ui->starFX.Get(), ui->bgFX.Get()})
        if (fx) fx->SetActive(true);
}

void LevelComplete::PlayOwnTween() {
    const auto tweens = TweensOn(gameObject());
    // Only the first tween on the panel's own object is restarted; an object without tweens just
    // appears.
    if (!tweens.empty()) tweens.front()->Restart();
}

}  // namespace game
