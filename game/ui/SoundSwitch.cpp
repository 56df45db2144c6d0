#include "game/ui/SoundSwitch.hpp"

#include "game/data/UserDataManager.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void SoundSwitch::Awake() {
    const UserDataManager* store = UserDataManager::In(world());
    if (!store) return;
    if (store->Sfx())
        SoundOn();
    else
        SoundOff();
}

// Inactive parts too: a switch that runs while part of its object is off must still reach the sounds
// it will play once that part is on.
void SoundSwitch::SetVolume(float volume) {
    for (auto* set : gameObject().GetComponentsInChildren<platform::TransitionSet>(true))
        set->SetSoundVolume(volume);
}

}  // namespace game
