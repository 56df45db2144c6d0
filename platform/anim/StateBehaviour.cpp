/*
 * Subscribes to the animator on the same object when enabled and unsubscribes when disabled,
 * passing each matching entry on to the derived type's hook.
 */
#include "platform/anim/StateBehaviour.hpp"

#include <spdlog/spdlog.h>

#include "platform/anim/Animator.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {

void StateBehaviour::Fields(FieldVisitor& v) {
    v("state", state);
}

void StateBehaviour::OnEnable() {
    Animator* animator = gameObject().GetComponent<Animator>();
    if (!animator) {
        spdlog::warn("anim: {} has a state behaviour for '{}' but no animator", gameObject().Path(), state);
        return;
    }
    animator_.Set(animator);
    callback_ = animator->OnStateEnter(
        state,
        [this](const std::string&) {
            if (Animator* a = animator_.Get()) OnStateEnter(*a);
        },
        identity());
}

void StateBehaviour::OnDisable() {
    // Animator ids start at 1, so 0 means nothing is registered, as after an OnEnable that found
    // no animator.
    if (Animator* a = animator_.Get(); a && callback_ != 0) a->RemoveStateCallback(callback_);
    callback_ = 0;
    animator_.Set(nullptr);
}

}  // namespace platform
