/*
 * Links three toggles, found by path under the panel, with the player's saved flags in both
 * directions. Awake subscribes a setter to each toggle, and OnEnable copies the stored flags into
 * the toggles whenever the panel is enabled. A change of a toggle runs its setter, which stores
 * the flag, saves, and for music and sound then calls the matching switches in the world.
 */
#include "game/ui/SettingsPanel.hpp"

#include "game/data/UserDataManager.hpp"
#include "game/ui/MusicSwitch.hpp"
#include "game/ui/SoundSwitch.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/SceneComponents.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"

namespace game {

namespace {
platform::Toggle* ToggleAt(platform::GameObject& panel, const char* path) {
    platform::GameObject* o = panel.Find(path);
    return o ? o->GetComponent<platform::Toggle>() : nullptr;
}

// Calls `on` or `off` of every switch of type T.
template <class T>
void SwitchAll(platform::World& world, bool state, void (T::*on)(), void (T::*off)()) {
    // The conditional picks one of the two member pointers. The outer parentheses are needed
    // because a call binds tighter than ->*.
    for (T* s : platform::ComponentsInWorld<T>(world)) (s->*(state ? on : off))();
}
}  // namespace

std::string SettingsPanel::VersionLine() {
    return std::string("Version ") + RL_VERSION;
}

void SettingsPanel::Awake() {
    platform::GameObject& panel = gameObject();
    // Listeners hold this Ref instead of a bare pointer and test it before each call, so a toggle
    // that fires after the panel is gone does nothing.
    const platform::Ref<SettingsPanel> self(this);
    auto bind = [&](const char* path, void (SettingsPanel::*set)(bool)) {
        if (platform::Toggle* t = ToggleAt(panel, path))
            toggles_.push_back(t->AddListener([self, set](bool on) {
                if (self) (self.Get()->*set)(on);
            }));
    };
    bind("Music/Toggle", &SettingsPanel::SetMusic);
    bind("Sound/Toggle", &SettingsPanel::SetSound);
    bind("Vibrate/Toggle", &SettingsPanel::SetVibrate);
    if (platform::GameObject* version = panel.Find("Version"))
        if (auto* label = version->GetComponent<platform::TextLabel>()) label->SetText(VersionLine());
}

void SettingsPanel::OnEnable() {
    const UserDataManager* store = UserDataManager::In(world());
    if (!store) return;
    platform::GameObject& panel = gameObject();
    // Without notify, because a normal change would run the setters and save again merely because
    // the panel was opened.
    if (platform::Toggle* t = ToggleAt(panel, "Music/Toggle")) t->SetIsOnWithoutNotify(store->Music());
    if (platform::Toggle* t = ToggleAt(panel, "Sound/Toggle")) t->SetIsOnWithoutNotify(store->Sfx());
    if (platform::Toggle* t = ToggleAt(panel, "Vibrate/Toggle")) t->SetIsOnWithoutNotify(store->Vibrate());
}

void SettingsPanel::SetMusic(bool on) {
    UserDataManager* store = UserDataManager::In(world());
    store->SetMusic(on);
    store->SaveData();
    // MusicOn leaves a loop that is already playing alone, so a repeated "on" does not restart the
    // tune.
    SwitchAll(world(), on, &MusicSwitch::MusicOn, &MusicSwitch::MusicOff);
}

void SettingsPanel::SetSound(bool on) {
    UserDataManager* store = UserDataManager::In(world());
    store->SetSfx(on);
    store->SaveData();
    // Switches not yet created read the new flag when they are.
    SwitchAll(world(), on, &SoundSwitch::SoundOn, &SoundSwitch::SoundOff);
}

void SettingsPanel::SetVibrate(bool on) {
    // No device vibrates here: the flag is kept for the platforms that have one.
    UserDataManager* store = UserDataManager::In(world());
    store->SetVibrate(on);
    store->SaveData();
}

}  // namespace game
