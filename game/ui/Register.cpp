/*
 * Ties the names used in scene data to the C++ component types of the interface, and gives names
 * to the methods that scene controls can call. Each string is the link to the scenes: a class can
 * be renamed freely as long as its string stays the same, while a changed string no longer matches
 * the scenes that use it.
 */
#include "game/ui/Register.hpp"

#include "game/ui/CoinFlight.hpp"
#include "game/ui/GameScore.hpp"
#include "game/ui/Hints.hpp"
#include "game/ui/LevelComplete.hpp"
#include "game/ui/MainPanel.hpp"
#include "game/ui/Money.hpp"
#include "game/ui/MusicSwitch.hpp"
#include "game/ui/SaveNotice.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "game/ui/SoundSwitch.hpp"
#include "game/ui/UIManager.hpp"
#include "platform/content/Registry.hpp"

namespace game::ui {

void Register(platform::Registry& r) {
    r.Component<CoinFlight>("CoinFlight");
    r.Component<GameScore>("GameScore");
    r.Component<Hints>("Hints");
    r.Component<LevelComplete>("LevelComplete");
    r.Component<MainPanel>("MainPanel");
    r.Component<Money>("Money");
    r.Component<MusicSwitch>("MusicSwitch");
    // On and off are two operations without arguments, so a control picks the state by the name it
    // is bound to.
    r.Operation("MusicOn", &MusicSwitch::MusicOn);
    r.Operation("MusicOff", &MusicSwitch::MusicOff);
    r.Component<SaveNotice>("SaveNotice");
    r.Component<SettingsPanel>("SettingsPanel");
    r.Component<SoundSwitch>("SoundSwitch");
    r.Operation("SoundOn", &SoundSwitch::SoundOn);
    r.Operation("SoundOff", &SoundSwitch::SoundOff);
    r.Component<UIManager>("UIManager");
    r.Operation("OnClickRateUs", &UIManager::OnClickRateUs);
}

}  // namespace game::ui
