// The hint group: "TapToShoot" at every level start until the first shot, "Avoid" during the first
// level, and the "Boss" warning that slides across the screen when the final station is called.
#pragma once

#include "game/shared/HubEvents.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace game {

class Hints : public platform::Component {
public:
    platform::Ref<platform::GameObject> tapToShoot;
    platform::Ref<platform::GameObject> boss;

    static constexpr float kSlideDuration = 0.5f;
    static constexpr float kBossWait = 1.0f;

    // Handlers of the hub's events
    void ShowTapToShoot();
    // As a shot is fired: the avoid hint stays for a first-level player's shots at station 1.
    void HideTapToShoot(Shot shot);
    void ShowBossHint();

    // The width the warning slides across: the canvas's reference width, in canvas units.
    float ScreenWidth() const;

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;

private:
    void HideAllHints();

    platform::TweenHandle bossSlide_;
};

}  // namespace game
