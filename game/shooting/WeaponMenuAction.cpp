#include "game/shooting/WeaponMenuAction.hpp"

#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "platform/content/ComponentRegistry.hpp"

namespace game {

void WeaponMenuAction::Use(int weaponID) {
    UserDataManager* store = UserDataManager::Instance();
    store->UpdateGunID(weaponID);
    GameManager::Instance()->WeaponChanged();
    store->SaveData();
}

bool WeaponMenuAction::Buy(int weaponID, int cost) {
    UserDataManager* store = UserDataManager::Instance();
    if (!store->UpdateMoney(-cost)) return false;
    store->AvailableGunIDs.push_back(weaponID);
    store->SaveData();
    GameManager::Instance()->GemSpent();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->UnlockItem("Weapon", std::to_string(weaponID));
    return true;
}

}  // namespace game

using game::WeaponMenuAction;
RL_COMPONENT(WeaponMenuAction);
