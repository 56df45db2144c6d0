/*
 * Makes TweenAnimation available to the registry under its own type name.
 */
#include "platform/tween/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace platform::tween {

void Register(Registry& r) {
    r.Component<TweenAnimation>("TweenAnimation");
}

}  // namespace platform::tween
