/*
 * Answers lookups in the weapon catalogue and keeps the shop display, the held model and the
 * action button in line with the store. Weapon ids pass through Resolve before they index the
 * catalogue, so an unset or unknown id still lands on a record. ShowMenuModel drives the shop: it
 * swaps the model, then refreshes the power text and the button. The button's handler acts through
 * WeaponMenuAction and refreshes the button again, so its label follows the new state of the
 * store.
 */
#include "game/shooting/WeaponsManager.hpp"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "game/data/UserDataManager.hpp"
#include "game/shared/NumberFormat.hpp"
#include "game/shooting/WeaponMenuAction.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/LocalizedText.hpp"

namespace game {

namespace {

platform::TweenAnimation* TweenOf(const WeaponConfig& w) {
    return w.menuModel ? w.menuModel->GetComponent<platform::TweenAnimation>() : nullptr;
}

bool Owns(const UserDataManager& store, int weaponID) {
    const auto owned = store.AvailableGunIDs();
    return std::find(owned.begin(), owned.end(), weaponID) != owned.end();
}

}  // namespace

void WeaponsManager::Fields(platform::FieldVisitor& v) {
    v("weaponConfig", weaponConfig);
    v("actionButton", actionButton);
    v("powerNum", powerNum);
    v("animationController", animationController);
}

// Designer data is used without tests at run time, so the scene check is where a fault is told.
void WeaponsManager::Validate(platform::ContentErrors& out) const {
    if (weaponConfig.size() < 2)
        platform::AddFieldError(out, "weaponConfig", "needs position 0 and at least weapon 1");
    // The highest id is the size less one, so a catalogue exactly as long as kWeaponSlots still
    // passes.
    if (weaponConfig.size() > static_cast<std::size_t>(UserDataManager::kWeaponSlots))
        platform::AddFieldError(out, "weaponConfig", "equippable weapon ids must stay below 10");
    // Starts at 1 because no id leads to position 0, whose record may stay empty.
    for (std::size_t i = 1; i < weaponConfig.size(); ++i) {
        const WeaponConfig& w = weaponConfig[i];
        const std::string at = "weaponConfig[" + std::to_string(i) + "]";
        if (w.weaponID != static_cast<int>(i))
            platform::AddFieldError(out, at + ".weaponID", "must equal its position");
        if (!w.menuModel || !TweenOf(w))
            platform::AddFieldError(out, at + ".menuModel", "needs a model with a TweenAnimation");
        if (!w.gameModel || !w.gameModel->GetComponentInChildren<platform::Animator>(true))
            platform::AddFieldError(out, at + ".gameModel", "needs a model with an Animator");
    }
    if (!actionButton)
        platform::AddFieldError(out, "actionButton", "not set");
    else if (!actionButton->gameObject().GetComponent<platform::Button>())
        platform::AddFieldError(out, "actionButton", "its object has no Button");
    if (!powerNum) platform::AddFieldError(out, "powerNum", "not set");
}

void WeaponsManager::Awake() {
    ClaimInstance(this);
}

// With four records, ids 1 to 3 exist: -1 with weapon 3 equipped gives 3, while 7 warns and gives
// 1. The lower bound is tested before the cast, since a negative id would turn into a huge index.
// The fallback is not tested against the catalogue, so it relies on the two records Validate asks
// for.
int WeaponsManager::Resolve(int weaponID) const {
    const int id = weaponID >= 1 ? weaponID : UserDataManager::In(world())->GunID();
    if (id >= 1 && static_cast<std::size_t>(id) < weaponConfig.size()) return id;
    if (!warnedUnknownId_) {
        spdlog::warn("weapons: no weapon {} in the catalogue (1 to {}); playing with weapon 1", id,
                     weaponConfig.size() - 1);
        warnedUnknownId_ = true;
    }
    return 1;
}

const WeaponConfig& WeaponsManager::Record(int weaponID) const {
    return weaponConfig[static_cast<std::size_t>(Resolve(weaponID))];
}

float WeaponsManager::GetWeaponPower(int weaponID) const {
    return Record(weaponID).power;
}
int WeaponsManager::GetWeaponCost(int weaponID) const {
    return Record(weaponID).unlockCost;
}

void WeaponsManager::SetActiveWeapon() {
    for (const WeaponConfig& w : weaponConfig)
        if (w.gameModel) w.gameModel->SetActive(false);
    const WeaponConfig& equipped = Record(-1);
    // Cleared before the early return, so a weapon without a model does not leave the previous
    // weapon's animator in use.
    animationController = nullptr;
    if (!equipped.gameModel) return;
    // The model must be active first, because the search below takes only active animators.
    equipped.gameModel->SetActive(true);
    animationController = equipped.gameModel->GetComponentInChildren<platform::Animator>(false);
}

void WeaponsManager::ShowMenuModel(int weaponID) {
    for (const WeaponConfig& w : weaponConfig) {
        if (w.menuModel) w.menuModel->SetActive(false);
        if (auto* tween = TweenOf(w)) tween->Pause();
    }
    // Resolved once, so the model, the power text and the button all speak of the same weapon.
    const int id = Resolve(weaponID);
    const WeaponConfig& shown = Record(id);
    if (shown.menuModel) shown.menuModel->SetActive(true);
    if (auto* tween = TweenOf(shown)) tween->Play();
    RefreshPowerText(id);
    RefreshActionButton(id);
}

void WeaponsManager::RefreshPowerText(int weaponID) {
    if (powerNum) powerNum->SetText(FormatTwoDecimals(GetWeaponPower(weaponID)));
}

// Reads the store afresh on each call. After Use the weapon is equipped and the button hides;
// after a successful Buy the label turns to "Use"; after a refused one it stays "Buy".
void WeaponsManager::RefreshActionButton(int weaponID) {
    const int id = Resolve(weaponID);
    if (!actionButton) return;
    platform::GameObject& object = actionButton->gameObject();
    if (id == UserDataManager::In(world())->GunID()) {
        object.SetActive(false);
        return;
    }
    object.SetActive(true);
    auto* button = object.GetComponent<platform::Button>();
    if (!button) return;
    // The old handler goes before a new one is attached; otherwise one click would also act on the
    // weapon shown earlier.
    action_.Reset();

    const bool owned = Owns(*UserDataManager::In(world()), id);
    if (platform::GameObject* text = object.Find("Text"))
        if (auto* label = text->GetComponent<platform::LocalizedText>())
            label->SetTerm(owned ? "Use" : "Buy");
    // Held by handle: the button may outlive this manager.
    const platform::Ref<WeaponsManager> self(this);
    if (owned) {
        action_ = button->AddListener([self, id] {
            if (!self) return;
            if (self->actionButton) self->actionButton->Use(id);
            self->RefreshActionButton(id);
        });
        return;
    }
    // The price is fixed when the button is refreshed, and the click pays that amount.
    const int cost = Record(id).unlockCost;
    action_ = button->AddListener([self, id, cost] {
        if (!self) return;
        if (self->actionButton) self->actionButton->Buy(id, cost);
        self->RefreshActionButton(id);
    });
}

}  // namespace game
