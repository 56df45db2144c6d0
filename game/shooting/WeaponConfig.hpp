// One record of the weapon catalogue, edited in the scene: price, power and the two models
// (the one on display in the shop and the one held in play).
#pragma once

#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace game {

struct WeaponConfig {
    // Equal to the record's position in the catalogue; lookups never read it.
    int weaponID = 0;
    int unlockCost = 0;
    float power = 0.0f;
    // Carries a TweenAnimation that animates it while on display.
    platform::Ref<platform::GameObject> menuModel;
    // It or one of its descendants carries the weapon's Animator.
    platform::Ref<platform::GameObject> gameModel;

    void Fields(platform::FieldVisitor& v);
};

}  // namespace game
