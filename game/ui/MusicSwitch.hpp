// Starts and stops the music loop, the sound source on the same object, from the player's music
// setting: silent from the first frame when the setting is off, and on call from the settings panel.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class MusicSwitch : public platform::Component {
public:
    void MusicOn();
    void MusicOff();

protected:
    void Awake() override;
};

}  // namespace game
