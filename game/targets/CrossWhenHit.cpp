/*
 * Looks up the object's transition set on waking and begins it each time the hub announces a
 * target hit; without a hub or a transition set nothing plays.
 */
#include "game/targets/CrossWhenHit.hpp"

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void CrossWhenHit::Awake() {
    anim = gameObject().GetComponent<platform::TransitionSet>();
}

void CrossWhenHit::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::In(world()))
        Subscribe<&CrossWhenHit::StartAnimation>(links, hub->OnHitTarget, this);
}

void CrossWhenHit::StartAnimation() {
    if (anim) anim->Begin();
}

}  // namespace game
