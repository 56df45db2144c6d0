// One weapon's tile in the shop: marks it equipped ("Using"), owned ("Owned"), or on sale ("Diamond"
// and "Price"), lights up while its weapon is on display, puts the weapon on display when clicked,
// and flashes its price when a purchase is refused.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.hpp"

namespace game {

class WeaponItemButton : public platform::Component {
public:
    int weaponID = 0;

    void Fields(platform::FieldVisitor& v) override;

    // The refusal of a purchase for want of money, shown on the price.
    void FlashPrice();
    bool selected() const { return selected_; }

    static constexpr glm::vec4 kSelectedColor{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr glm::vec4 kRefusedColor{1.0f, 0.3f, 0.3f, 1.0f};

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;
    void OnEnable() override;

private:
    void UpdateIconStatus();
    void ClickWeaponIcon();
    // Lights this tile and puts out its siblings.
    void SelectAmongSiblings();
    void SetSelected(bool on);

    // The click is attached once, on the first enable, so each click shows the weapon once.
    bool clickAttached_ = false;
    bool selected_ = false;
    glm::vec4 restColor_{1.0f};
    glm::vec4 priceColor_{1.0f};
};

}  // namespace game
