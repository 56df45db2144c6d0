// The settings panel: music, sound and vibration toggles showing the player's saved flags and saving
// each change at once; the music toggle starts or stops the loop, the sound toggle reaches every sound
// switch; a version line.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Subscription.hpp"

namespace game {

class SettingsPanel : public platform::Component {
public:
    // "Version 0.1.0", as the panel's version line reads.
    static std::string VersionLine();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetMusic(bool on);
    void SetSound(bool on);
    void SetVibrate(bool on);

    std::vector<platform::Subscription> toggles_;  // what each toggle's change runs
};

}  // namespace game
