/*
 * Keeps one shop tile in step with two separate facts: which weapon is equipped, and which tile is
 * lit. Each enable reads the equipped id from the store to set both; a hub weapon change
 * afterwards updates only the mark. A click moves the light among the sibling tiles and then asks
 * WeaponsManager to display the weapon. The colours saved in Awake are what every later unlighting
 * returns to.
 */
#include "game/shooting/WeaponItemButton.hpp"

#include <algorithm>
#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiGraphic.hpp"

namespace game {

namespace {
void Show(platform::GameObject* child, bool on) {
    if (child) child->SetActive(on);
}
platform::TextLabel* PriceLabel(const platform::GameObject& tile) {
    platform::GameObject* price = tile.Find("Price");
    return price ? price->GetComponent<platform::TextLabel>() : nullptr;
}
constexpr float kFlashSeconds = 0.6f;
}  // namespace

void WeaponItemButton::Fields(platform::FieldVisitor& v) {
    v("weaponID", weaponID);
}

void WeaponItemButton::Awake() {
    // The resting colours have to be read before the first SetSelected overwrites them; a later
    // reading could save the lit yellow as the colour of rest.
    if (auto* graphic = gameObject().GetComponent<platform::UiGraphic>()) restColor_ = graphic->color;
    for (const char* path : {"Name", "Price", "Owned/Label"})
        if (platform::GameObject* o = gameObject().Find(path))
            if (auto* label = o->GetComponent<platform::TextLabel>())
                texts_.emplace_back(label, label->color);
}

void WeaponItemButton::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::In(world()))
        Subscribe<&WeaponItemButton::ShowIconStatus>(links, hub->OnWeaponChange, this);
}

void WeaponItemButton::OnEnable() {
    UpdateIconStatus();
    // The shop opens on the equipped weapon.
    SetSelected(UserDataManager::In(world())->GunID() == weaponID);
    // The tile may be enabled many times, and a second listener would run every click twice.
    if (!click_) {
        if (auto* button = gameObject().GetComponent<platform::Button>()) {
            // The listener holds a handle and tests it, so a click after the tile is gone does
            // nothing.
            const platform::Ref<WeaponItemButton> self(this);
            click_ = button->AddListener([self] {
                if (self) self->ClickWeaponIcon();
            });
        }
    }
    if (auto* label = PriceLabel(gameObject()))
        label->SetText(std::to_string(WeaponsManager::In(world())->GetWeaponCost(weaponID)));
}

void WeaponItemButton::UpdateIconStatus() {
    ShowIconStatus(UserDataManager::In(world())->GunID());
}

// Exactly one state holds, and equipped is tested first. With weaponID 3, equipped 1 and owned {1,
// 3}, "Owned" shows; with owned {1}, the gem and the price show.
void WeaponItemButton::ShowIconStatus(int equippedWeapon) {
    const auto owned = UserDataManager::In(world())->AvailableGunIDs();
    const bool equipped = equippedWeapon == weaponID;
    const bool forSale = !equipped && std::find(owned.begin(), owned.end(), weaponID) == owned.end();
    Show(gameObject().Find("Using"), equipped);
    Show(gameObject().Find("Owned"), !equipped && !forSale);
    Show(gameObject().Find("Diamond"), forSale);
    Show(gameObject().Find("Price"), forSale);
}

void WeaponItemButton::ClickWeaponIcon() {
    SelectAmongSiblings();
    WeaponsManager::In(world())->ShowMenuModel(weaponID);
}

void WeaponItemButton::SelectAmongSiblings() {
    platform::GameObject* parent = gameObject().parent();
    // A tile without a parent has no siblings to put out and just lights itself.
    if (!parent) return SetSelected(true);
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (auto* tile = parent->GetChild(i)->GetComponent<WeaponItemButton>())
            tile->SetSelected(tile == this);
}

// Also serves as the way to repaint the tile: FlashPrice calls it with the unchanged state to
// clear the red.
void WeaponItemButton::SetSelected(bool on) {
    selected_ = on;
    if (auto* graphic = gameObject().GetComponent<platform::UiGraphic>())
        graphic->color = on ? kSelectedColor : restColor_;
    for (const auto& [label, rest] : texts_)
        if (label) label->color = on ? kSelectedTextColor : rest;
}

void WeaponItemButton::FlashPrice() {
    platform::GameObject* price = gameObject().Find("Price");
    auto* label = PriceLabel(gameObject());
    auto* tweens = platform::TweenManager::Of(world());
    if (!price || !label || !tweens) return;
    label->color = kRefusedColor;
    // A second refusal can come while the last punch still runs; starting from full scale keeps
    // the price from settling at a swollen size.
    price->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    const platform::Ref<WeaponItemButton> self(this);
    platform::PunchLocalScale(*tweens, price->transform(), {.punch = {0.35f, 0.35f, 0.0f}, .vibrato = 6},
                              {.duration = kFlashSeconds, .owner = identity(), .onComplete = [self] {
                                   // Back to the colour of the tile's state now, lit or not.
                                   if (self) self->SetSelected(self->selected_);
                               }});
}

}  // namespace game
