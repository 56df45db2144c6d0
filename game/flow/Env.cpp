/*
 * Subscribes to the hub's environment event and compares the level's key with this object's own,
 * switching the object on or off; only a match goes on to touch the sky.
 */
#include "game/flow/Env.hpp"

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void Env::Fields(platform::FieldVisitor& v) {
    v.Enum("setAs", setAs, EnvironmentKeyNames());
    v("skyboxMat", skyboxMat);
}

void Env::Connect(platform::Connections& links) {
    if (auto* hub = GameManager::In(world())) Subscribe<&Env::SetEnv>(links, hub->OnLoadEnv, this);
}

void Env::SetEnv(EnvironmentKey levelEnv) {
    if (levelEnv != setAs) {
        // Switching off also unsubscribes, inside the event's own dispatch.
        gameObject().SetActive(false);
        // Leaving here keeps an environment that doesn't match from replacing the current sky.
        return;
    }
    gameObject().SetActive(true);
    if (skyboxMat) skyboxMat->MakeCurrent();
}

}  // namespace game
