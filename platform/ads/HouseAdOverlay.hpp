// The full-screen house ad the interstitial service shows: a canvas above every other one whose
// backdrop takes every press (so no tap reaches the game), a card with the promotion, and a close
// control that counts down before it can be pressed. Built in code in the world's persistent scene.
#pragma once

#include <functional>

#include "platform/core/Ref.hpp"
#include "platform/core/Subscription.hpp"

namespace platform {

class Button;
class GameObject;
class TextLabel;
class World;

class HouseAdOverlay {
public:
    // `closed` runs when the close control is pressed.
    HouseAdOverlay(World& world, float countdown, std::function<void()> closed);
    // Takes the overlay out of sight and input at once; the objects go at the end of the frame.
    ~HouseAdOverlay();
    HouseAdOverlay(const HouseAdOverlay&) = delete;
    HouseAdOverlay& operator=(const HouseAdOverlay&) = delete;

    // Counts down; the close control becomes pressable when it reaches zero.
    void Tick(float deltaTime);
    bool countdownOver() const { return remaining_ <= 0.0f; }
    Button* closeButton() const;

private:
    void ShowRemaining();

    World& world_;
    Ref<GameObject> root_;
    Ref<Button> close_;
    Subscription closeClick_;
    Ref<TextLabel> closeLabel_;
    float remaining_;
    int shownSeconds_ = -1;
};

}  // namespace platform
