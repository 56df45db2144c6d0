/*
 * Handles a gem being taken: the hub gets the gem's position first, and switching the object off
 * comes last, after the sound and idle motion are dealt with.
 */
#include "game/targets/Gem.hpp"

#include "game/flow/GameManager.hpp"
#include "platform/anim/IdleAnimation.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void Gem::Hit() {
    if (GameManager* hub = GameManager::In(world())) hub->GemHit(transform().position());
    if (auto* sound = gameObject().GetComponent<platform::TransitionSet>()) sound->Begin();
    if (auto* idle = gameObject().GetComponentInChildren<platform::IdleAnimation>(true))
        idle->SetEnabled(false);
    gameObject().SetActive(false);
}

}  // namespace game
