/*
 * Turns its own object off in Awake; nothing here turns it back on.
 */
#include "game/utility/DeactiveAtAwake.hpp"

#include "platform/content/ComponentRegistry.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void DeactiveAtAwake::Awake() {
    gameObject().SetActive(false);
}

}  // namespace game

using game::DeactiveAtAwake;
RL_COMPONENT(DeactiveAtAwake);
