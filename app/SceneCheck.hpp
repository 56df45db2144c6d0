// A scene file, or a level or template file (*.template.json, placed by its name under the content
// folder), checked the way `rangeline validate` checks it, built once in a throwaway world that is
// never woken: the loader's problems or, when it builds, the rules of level scenes and of the menu.
// The validator, the start-up check, the content watch and the scene fuzzer all check through this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentError.hpp"

namespace platform {
class SharedParses;
}

namespace app {

// What a check saw of a level scene, for the tools that plan plays of its levels.
struct LevelSceneFacts {
    // The stations (targets) under each level root, root 0 first; empty for a scene without levels.
    std::vector<int> stations{};
    // The playable levels: roots 1 to N-1.
    int levels() const { return stations.empty() ? 0 : static_cast<int>(stations.size()) - 1; }
};

// `rules` false: only whether the file builds. With `parses`, the files read are parsed once for this
// check and whatever else shares them (the game the check starts). With `facts`, a scene that builds
// tells them.
platform::ContentErrors CheckSceneFile(const std::string& file, const std::string& contentDir,
                                       bool rules = true,
                                       const std::shared_ptr<platform::SharedParses>& parses = nullptr,
                                       LevelSceneFacts* facts = nullptr);

}  // namespace app
