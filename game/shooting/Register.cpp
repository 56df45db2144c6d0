/*
 * Gives the registry this folder's four component types and three operations. The strings, not the
 * C++ names, are what scene files refer to, so changing one breaks the scenes that name it, while
 * a C++ symbol can be renamed freely.
 */
#include "game/shooting/Register.hpp"

#include "game/shooting/PlayerController.hpp"
#include "game/shooting/WeaponItemButton.hpp"
#include "game/shooting/WeaponMenuAction.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "platform/content/Registry.hpp"

namespace game::shooting {

void Register(platform::Registry& r) {
    r.Component<PlayerController>("PlayerController");
    r.Operation("Fire", &PlayerController::Fire);
    r.Component<WeaponItemButton>("WeaponItemButton");
    r.Component<WeaponMenuAction>("WeaponMenuAction");
    r.Component<WeaponsManager>("WeaponsManager");
    r.Operation("ShowMenuModel", &WeaponsManager::ShowMenuModel);
    r.Operation("RefreshActionButton", &WeaponsManager::RefreshActionButton);
}

}  // namespace game::shooting
