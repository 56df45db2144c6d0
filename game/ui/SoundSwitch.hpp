// Mutes or unmutes the sound-playing transitions on its object and its active descendants: once when
// created, from the player's sound setting, and whenever a control calls SoundOn or SoundOff.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class SoundSwitch : public platform::Component {
public:
    void SoundOn() { SetVolume(1.0f); }
    void SoundOff() { SetVolume(0.0f); }

protected:
    void Awake() override;

private:
    void SetVolume(float volume);
};

}  // namespace game
