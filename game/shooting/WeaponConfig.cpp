/*
 * Binds a weapon record's id, price, power and two models to their names in the scene data.
 */
#include "game/shooting/WeaponConfig.hpp"

#include "platform/content/FieldVisitor.hpp"

namespace game {

void WeaponConfig::Fields(platform::FieldVisitor& v) {
    v("weaponID", weaponID);
    v("unlockCost", unlockCost);
    v("power", power);
    v("menuModel", menuModel);
    v("gameModel", gameModel);
}

}  // namespace game
