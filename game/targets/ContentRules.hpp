// The content rules the targets rely on, checked on a built level scene that was never woken: skins
// with their entrance tween and TargetShape, enough fragment sets for the longest level, a set for each
// boss type in use, bosses with a "Launcher_Boss", stations numbered 1..n with one final station, and
// every obstacle's body at least 3:1 in luminance against the ground and track of its level's
// environment.
// Each broken rule is one problem naming the level, the station and the object.
#pragma once

#include <string>

#include "platform/content/ContentError.hpp"

namespace platform {
class Scene;
}

namespace game {

// Nothing for a scene without a LevelManager: the rules are about level scenes only.
platform::ContentErrors CheckLevelScene(const platform::Scene& scene);

}  // namespace game
