// Marks a level root: which environment the level uses and the target skin it may force.
#pragma once

#include "game/shared/EnvironmentKey.hpp"
#include "platform/core/Component.hpp"

namespace game {

class LevelLoader : public platform::Component {
public:
    EnvironmentKey useEnv = EnvironmentKey::Env_0;
    // 1 or less: the player's equipped skin is used.
    int targetIDOverride = 0;

    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
