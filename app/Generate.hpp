// `rangeline generate`: new level roots from the curve of content/Design/LevelCurve.json, each played by
// the perfect bot in a copy of the content and its obstacles' speed tuned until its tightest clear
// window meets the curve's; a level the bot cannot complete is told and never written. Writes the
// level files and the level scene's roots into --out. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct GenerateOptions {
    int from = 0, to = 0;
    std::uint32_t seed = 1;
    std::string out;         // a content folder to write into (default: the content folder)
    std::string contentDir;  // read from (default: the game's)
    std::string curve;       // default: <content>/Design/LevelCurve.json
    int jobs = 1;            // levels played side by side
    int tries = 3;           // layouts (seeds) tried before a level is given up as unbeatable
};

// The process exit code: 0 when every level was written (misses of the curve are told), 1 when a level
// could not be made beatable or the input is bad.
int Generate(const GenerateOptions& options);

}  // namespace app
