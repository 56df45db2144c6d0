// One weapon's icon in the shop: marks it equipped ("Using"), owned, or on sale ("Diamond" and
// "Price"), and puts the weapon on display when clicked.
#pragma once

#include "platform/core/Component.hpp"

namespace game {

class WeaponItemButton : public platform::Component {
public:
    int weaponID = 0;

    void Fields(platform::FieldVisitor& v) override;

protected:
    void Connect(platform::Connections& links) override;
    void OnEnable() override;

private:
    void UpdateIconStatus();
    void ClickWeaponIcon();

    // The click is attached once, on the first enable, so each click shows the weapon once.
    bool clickAttached_ = false;
};

}  // namespace game
