#include "game/ui/MusicSwitch.hpp"

#include "game/data/UserDataManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void MusicSwitch::Awake() {
    const UserDataManager* store = UserDataManager::In(world());
    // A disabled source ignores the hub's first-frame Play, whichever of the two starts first.
    if (store && !store->Music())
        if (auto* music = gameObject().GetComponent<platform::AudioSource>()) music->SetEnabled(false);
}

void MusicSwitch::MusicOn() {
    auto* music = gameObject().GetComponent<platform::AudioSource>();
    if (!music) return;
    if (music->enabled() && music->isPlaying()) return;
    music->SetEnabled(true);
    music->Play();
}

void MusicSwitch::MusicOff() {
    auto* music = gameObject().GetComponent<platform::AudioSource>();
    if (!music) return;
    // Disabling the source stops its sound.
    music->SetEnabled(false);
}

}  // namespace game
