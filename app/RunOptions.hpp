// What the command line asked the program to do.
#pragma once

#include <string>
#include <vector>

#include "platform/content/FieldRange.hpp"

namespace app {

// The fixed step a run may take, from the command line or a recording.
inline constexpr platform::Range kFixedDtRange{0.0001, 1.0};

struct RunOptions {
    bool headless = false;
    double seconds = -1.0;  // < 0: until the window closes (headless runs need a limit or autoplay)
    float fixedDt = 0.0f;   // 0: real time in a window, 1/60 s headless
    std::string dataDir;
    std::string logLevel = "info";
    std::string scene = "Scenes/Start";
    std::string screenshot;
    double screenshotAt = 0.0;
    unsigned seed = 1;
    bool autoplay = false;
    bool allLevels = false;
    bool noAds = false;      // the interstitial service never loads an ad
    std::string record;      // write every input of the run to this file
    std::string replay;      // play a recorded run back instead of taking input
    std::string hashTrace;   // write the state's part hashes after every frame to this file
    std::string contentDir;  // empty: the content folder the program was built with
    bool watch = false;      // reload content files as they change
    int jobs = 0;            // levels of --all-levels --headless played side by side (0: every core)
};

// The exit code of a replay that played but had no world hash to compare (see CompareReplay).
inline constexpr int kReplayUnchecked = 3;

// Runs the game loop; returns the process exit code.
int Run(const RunOptions& options);

// `rangeline validate [FILE...]`: loads every scene file and reports every problem; exit code 1 when any.
int Validate(const std::vector<std::string>& files, const std::string& contentDir);

}  // namespace app
