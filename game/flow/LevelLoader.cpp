/*
 * Names the level root's two settings for the field visitor, the environment by its key name.
 */
#include "game/flow/LevelLoader.hpp"

#include "platform/content/FieldVisitor.hpp"

namespace game {

void LevelLoader::Fields(platform::FieldVisitor& v) {
    v.Enum("useEnv", useEnv, EnvironmentKeyNames());
    v("targetIDOverride", targetIDOverride);
}

}  // namespace game
