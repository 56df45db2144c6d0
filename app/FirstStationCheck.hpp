// The content rule that needs the game running: at every level's first station nothing crosses the
// line of fire while "Tap to shoot" shows, so the first tap cannot fail. Each level root is played
// headless from a save at its level, and from the level's start the line of fire is looked down once a
// frame for a full turn of every motion at the station. Main thread only.
#pragma once

#include <string>

#include "platform/content/ContentError.hpp"

namespace app {

// One problem per level root whose first station's line of fire is crossed; `levelFile` names the
// file the problems are reported in. `levels` > 0 checks only the first that many.
platform::ContentErrors CheckFirstStations(const std::string& contentDir, const std::string& levelFile,
                                           int levels = 0);

}  // namespace app
