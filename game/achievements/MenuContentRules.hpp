// The menu content rules that span objects or need the text table, checked on a built scene that was
// never woken: each skin id sold by one shop button only, and a text for every goal's "CodeNames/" name
// and for every label's term.
// (A button's own price and id, and the goal list's own values, are checked by their components.)
#pragma once

#include <string>

#include "platform/content/ContentError.hpp"

namespace platform {
class Localization;
class Scene;
}  // namespace platform

namespace game {

platform::ContentErrors CheckMenuScene(const platform::Scene& scene, const platform::Localization& texts);

}  // namespace game
