// The level-complete panel: each time it shows it picks the normal content ("Text", "ContinueBtn") or
// the last-level group, fills in the level's gems, score and the best score (marked "New best!" when
// the level raised it), lights the star burst and the glow behind
// it, and plays its own tween.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Subscription.hpp"

namespace game {

class LevelComplete : public platform::Component {
protected:
    void OnEnable() override;

private:
    void ChooseContent();
    void BindRateButton();
    void ShowResults();
    void LightEffects();
    void PlayOwnTween();

    // One listener for the life of the panel, so one click opens the store page once.
    platform::Subscription rateClick_;
};

}  // namespace game
