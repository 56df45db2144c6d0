/*
 * Ties five component classes to the names that scene files use for them; a name changed here must
 * change in the scene files too.
 */
#include "game/flow/Register.hpp"

#include "game/flow/Env.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingPanel.hpp"
#include "platform/content/Registry.hpp"

namespace game::flow {

void Register(platform::Registry& r) {
    r.Component<Env>("Env");
    r.Component<GameManager>("GameManager");
    r.Component<LevelLoader>("LevelLoader");
    r.Component<LevelManager>("LevelManager");
    r.Component<LoadingPanel>("LoadingPanel");
}

}  // namespace game::flow
