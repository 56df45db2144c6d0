/*
 * Moves the menu buttons in and out on two hub events and opens the rate box on the way in.
 * HideUIButtons shifts each button relative to where it stands, and ShowUIButtons restarts the
 * scene's tweens to undo that shift, so the two are meant to alternate.
 */
#include "game/ui/MainPanel.hpp"

#include "game/flow/GameManager.hpp"
#include "game/shared/DesignerTweens.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

void MainPanel::Fields(platform::FieldVisitor& v) {
    v("rateBox", rateBox);
}

void MainPanel::Awake() {
    // The box starts closed whatever the scene says, leaving ShowUIButtons to open it.
    if (rateBox) rateBox->SetActive(false);
}

void MainPanel::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&MainPanel::ShowUIButtons>(links, hub->OnLevelAboutToStart, this);
    Subscribe<&MainPanel::HideUIButtons>(links, hub->OnShotFirstTarget, this);
}

void MainPanel::ShowUIButtons(int level) {
    // The scene's tweens start from absolute places, so a restart always brings the buttons to rest.
    RestartAll(ActiveTweensUnder(gameObject()));
    if (rateBox && (level == 3 || level == 10)) rateBox->SetActive(true);
}

void MainPanel::HideUIButtons() {
    // The settings button leaves to the left and the others to the right, one after another; the
    // last starts at 0.4 s and is gone at 0.9 s.
    SlideAside("SettingButton", -kSlide, 0.0f);
    SlideAside("AchievementButton", kSlide, 0.0f);
    SlideAside("TargetButton", kSlide, 0.2f);
    SlideAside("GunButton", kSlide, 0.4f);
}

void MainPanel::SlideAside(const char* button, float offset, float delay) {
    platform::GameObject* b = gameObject().Find(button);
    auto* tweens = platform::TweenManager::Of(world());
    if (!b || !tweens) return;
    // Being relative, a second slide without a restart in between would add another 150 units.
    platform::TweenLocalPositionAxis(
        *tweens, b->transform(), platform::Axis::X, offset,
        {.duration = kSlideDuration, .delay = delay, .relative = true, .owner = identity()});
}

}  // namespace game
