/*
 * Ties each component class to the name content uses for it; changing a string breaks content that
 * has the old one.
 */
#include "platform/anim/Register.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/anim/IdleAnimation.hpp"
#include "platform/anim/TransitionSet.hpp"
#include "platform/content/Registry.hpp"

namespace platform::anim {

void Register(Registry& r) {
    r.Component<Animator>("Animator");
    r.Component<IdleAnimation>("IdleAnimation");
    r.Component<TransitionSet>("TransitionSet");
}

}  // namespace platform::anim
