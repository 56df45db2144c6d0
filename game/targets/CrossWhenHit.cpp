#include "game/targets/CrossWhenHit.hpp"

#include "game/flow/GameManager.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void CrossWhenHit::Awake() {
    anim = gameObject().GetComponent<platform::TransitionSet>();
}

void CrossWhenHit::OnEnable() {
    if (GameManager* hub = GameManager::Instance())
        hub->OnHitTarget.Subscribe<&CrossWhenHit::StartAnimation>(this);
}

void CrossWhenHit::OnDisable() {
    if (GameManager* hub = GameManager::Instance())
        hub->OnHitTarget.Unsubscribe<&CrossWhenHit::StartAnimation>(this);
}

void CrossWhenHit::StartAnimation() {
    if (anim) anim->Begin();
}

}  // namespace game

using game::CrossWhenHit;
RL_COMPONENT(CrossWhenHit);
