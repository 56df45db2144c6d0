// A scene file, or a level or template file (*.template.json, placed by its name under the content
// folder), checked the way `rangeline validate` checks it, built once in a throwaway world that is
// never woken: the loader's problems or, when it builds, the rules of level scenes and of the menu.
// The validator, the start-up check, the content watch and the scene fuzzer all check through this.
#pragma once

#include <memory>
#include <string>

#include "platform/content/ContentError.hpp"

namespace platform {
class SharedParses;
}

namespace app {

// `rules` false: only whether the file builds. With `parses`, the files read are parsed once for this
// check and whatever else shares them (the game the check starts).
platform::ContentErrors CheckSceneFile(const std::string& file, const std::string& contentDir,
                                       bool rules = true,
                                       const std::shared_ptr<platform::SharedParses>& parses = nullptr);

}  // namespace app
