#include "game/ui/SoundSwitch.hpp"

#include "game/data/UserDataManager.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/Binding.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void SoundSwitch::Awake() {
    const UserDataManager* store = UserDataManager::Instance();
    if (!store) return;
    if (store->Sfx())
        SoundOn();
    else
        SoundOff();
}

void SoundSwitch::SetVolume(float volume) {
    for (auto* set : gameObject().GetComponentsInChildren<platform::TransitionSet>(false))
        set->SetSoundVolume(volume);
}

}  // namespace game

using game::SoundSwitch;
RL_COMPONENT(SoundSwitch);
RL_OPERATION(SoundSwitch, SoundOn);
RL_OPERATION(SoundSwitch, SoundOff);
