#include "game/shooting/WeaponItemButton.hpp"

#include <algorithm>
#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/Subscribe.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

namespace {
void Show(platform::GameObject* child, bool on) {
    if (child) child->SetActive(on);
}
}  // namespace

void WeaponItemButton::Fields(platform::FieldVisitor& v) {
    v("weaponID", weaponID);
}

void WeaponItemButton::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::Instance())
        Subscribe<&WeaponItemButton::UpdateIconStatus>(links, hub->OnWeaponChange, this);
}

void WeaponItemButton::OnEnable() {
    UpdateIconStatus();
    if (!clickAttached_) {
        if (auto* button = gameObject().GetComponent<platform::Button>()) {
            const platform::Ref<WeaponItemButton> self(this);
            button->AddListener([self] {
                if (self) self->ClickWeaponIcon();
            });
            clickAttached_ = true;
        }
    }
    if (platform::GameObject* price = gameObject().Find("Price"))
        if (auto* label = price->GetComponent<platform::TextLabel>())
            label->SetText(std::to_string(WeaponsManager::Instance()->GetWeaponCost(weaponID)));
}

void WeaponItemButton::UpdateIconStatus() {
    const UserDataManager* store = UserDataManager::Instance();
    const auto& owned = store->AvailableGunIDs;
    const bool equipped = store->GunID() == weaponID;
    const bool forSale = !equipped && std::find(owned.begin(), owned.end(), weaponID) == owned.end();
    Show(gameObject().Find("Using"), equipped);
    Show(gameObject().Find("Diamond"), forSale);
    Show(gameObject().Find("Price"), forSale);
}

void WeaponItemButton::ClickWeaponIcon() {
    WeaponsManager::Instance()->ShowMenuModel(weaponID);
}

}  // namespace game

using game::WeaponItemButton;
RL_COMPONENT(WeaponItemButton);
