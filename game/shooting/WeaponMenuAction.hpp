// The weapon shop's action button: equips an owned weapon or buys one on sale, paying through the
// progress store. Its object carries the Button and the child "Text" with the localized label; a refused
// purchase flashes the weapon tile's price and shows the sibling "Notice" for a moment.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class WeaponMenuAction : public platform::Component {
public:
    void Use(int weaponID);
    // False when the money does not reach `cost`; nothing changes then.
    bool Buy(int weaponID, int cost);

    static constexpr float kNoticeSeconds = 1.2f;

private:
    void ShowRefusal(int weaponID);

    int refusals_ = 0;  // only the latest refusal's timer hides the notice
};

}  // namespace game
