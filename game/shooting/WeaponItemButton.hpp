// One weapon's tile in the shop: marks it equipped ("Using"), owned ("Owned"), or on sale ("Diamond"
// and "Price"), lights up while its weapon is on display, puts the weapon on display when clicked,
// and flashes its price when a purchase is refused.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Subscription.hpp"

namespace platform {
class TextLabel;
}

namespace game {

class WeaponItemButton : public platform::Component {
public:
    int weaponID = 0;

    void Fields(platform::FieldVisitor& v) override;

    // The refusal of a purchase for want of money, shown on the price.
    void FlashPrice();
    bool selected() const { return selected_; }

    // The lit tile is yellow, so its texts turn dark on it (light text on yellow does not read).
    static constexpr glm::vec4 kSelectedColor{1.0f, 0.82f, 0.25f, 1.0f};
    static constexpr glm::vec4 kSelectedTextColor{0.106f, 0.145f, 0.22f, 1.0f};
    // A deep red that reads on the lit tile, where a refused price always is (Buy acts on the weapon on
    // display).
    static constexpr glm::vec4 kRefusedColor{0.64f, 0.0f, 0.06f, 1.0f};

    // Shows the mark of the weapon's state: equipped, owned or for sale.
    void UpdateIconStatus();
    // The same once `equippedWeapon` is the one in hand (the hub's weapon change says which).
    void ShowIconStatus(int equippedWeapon);

protected:
    void Awake() override;
    void Connect(platform::Connections& links) override;
    void OnEnable() override;

private:
    void ClickWeaponIcon();
    // Lights this tile and puts out its siblings.
    void SelectAmongSiblings();
    void SetSelected(bool on);

    // The click is attached once, on the first enable, so each click shows the weapon once.
    platform::Subscription click_;
    bool selected_ = false;
    glm::vec4 restColor_{1.0f};
    // The tile's texts (name, price, "Owned") with the colours they have at rest.
    std::vector<std::pair<platform::Ref<platform::TextLabel>, glm::vec4>> texts_;
};

}  // namespace game
