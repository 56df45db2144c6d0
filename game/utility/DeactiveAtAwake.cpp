/*
 * A single call in Awake switches off the object holding the component.
 */
#include "game/utility/DeactiveAtAwake.hpp"

#include "platform/core/GameObject.hpp"

namespace game {

void DeactiveAtAwake::Awake() {
    gameObject().SetActive(false);
}

}  // namespace game
