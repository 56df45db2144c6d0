/*
 * Carries out what the shop's action button offers, with the progress store as the source of
 * truth. Use and Buy change the store first, save it, and tell the hub; a refused purchase only
 * shows feedback.
 */
#include "game/shooting/WeaponMenuAction.hpp"

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shooting/WeaponItemButton.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void WeaponMenuAction::Use(int weaponID) {
    UserDataManager* store = UserDataManager::In(world());
    // The store takes the new id before the hub is told, so a listener reading GunID finds this
    // weapon.
    store->UpdateGunID(weaponID);
    GameManager::In(world())->WeaponChanged();
    store->SaveData();
}

bool WeaponMenuAction::Buy(int weaponID, int cost) {
    UserDataManager* store = UserDataManager::In(world());
    if (!store->UpdateMoney(-cost)) {
        ShowRefusal(weaponID);
        return false;
    }
    store->AddAvailableGunID(weaponID);
    store->SaveData();
    // The bought weapon's tile reads "Owned" at once, not its price with a gem until the next equip.
    if (platform::GameObject* shop = gameObject().parent())
        for (auto* tile : shop->GetComponentsInChildren<WeaponItemButton>(false)) tile->UpdateIconStatus();
    GameManager::In(world())->GemSpent({ItemKind::Weapon, weaponID, cost});
    return true;
}

void WeaponMenuAction::ShowRefusal(int weaponID) {
    platform::GameObject* shop = gameObject().parent();
    if (!shop) return;
    for (auto* tile : shop->GetComponentsInChildren<WeaponItemButton>(false))
        if (tile->weaponID == weaponID) tile->FlashPrice();
    platform::GameObject* notice = shop->Find("Notice");
    if (!notice) return;
    notice->SetActive(true);
    // Each refusal takes a new number. If refusal 2 comes while timer 1 runs, timer 1 finds 1
    // against 2 and leaves the notice up.
    const int refusal = ++refusals_;
    const platform::Ref<platform::GameObject> held(notice);
    Invoke(kNoticeSeconds, [this, refusal, held] {
        if (held && refusal == refusals_) held->SetActive(false);
    });
}

}  // namespace game
