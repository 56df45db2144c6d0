// The designer's difficulty curve for generated levels (content/Design/LevelCurve.json): bands of levels
// with their station counts and tightest clear windows, rising in waves with a boss ending each wave,
// and the building blocks a level may use (obstacle templates with their speeds, bosses, environments,
// forced skins). Read and checked like a scene file: every fault names its field. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentError.hpp"

namespace app {

struct CurveBand {
    int from = 0, to = 0;                    // levels, both included
    int stationsFrom = 0, stationsTo = 0;    // normal stations; a boss level adds its boss
    double windowFrom = 0, windowTo = 0;     // seconds: the tightest station's widest clear window
    int lifeFrom = 0, lifeTo = 0;            // a normal station's lives
    int obstaclesFrom = 1, obstaclesTo = 1;  // on each guarded station
};

struct CurveObstacle {
    std::string templateName{};       // Templates/Obstacles/...
    std::string moving{};             // the child that carries the movement ("Bar")
    double slowest = 0, fastest = 0;  // the movement's duration, seconds
    bool beside = false;              // stands beside the path at the shot's height (blades)
};

struct CurveBoss {
    std::string templateName{};  // Templates/Bosses/...Station
    int lifeFrom = 0, lifeTo = 0;
};

struct LevelCurve {
    std::string file{};
    int waveLength = 5;       // levels of a wave: difficulty rises along it
    int bossEvery = 5;        // a boss ends every this-many-th level
    double tolerance = 0.25;  // a level whose tightest window misses by more than this share is told
    std::vector<CurveBand> bands{};
    std::vector<CurveObstacle> obstacles{};
    std::vector<CurveBoss> bosses{};
    std::vector<std::string> turrets{};       // Templates/Turrets/..., placed beside some stations
    std::vector<std::string> environments{};  // "Env_0"...; one a wave, in turn
    int skinEvery = 0;                        // every this-many-th level forces a skin (0: none)
    std::vector<int> skins{};                 // forced in turn
};

// What the curve asks of one level.
struct LevelTarget {
    int level = 0;
    int stations = 0;
    double window = 0;  // seconds
    int life = 0;
    int obstacles = 1;
    double difficulty = 0;  // 0 to 1 along the band and the wave
    bool boss = false;
    std::string environment{};
    int skin = 0;  // 0: the player's
};

// The curve in `file`, its templates looked up under `contentDir`; nullopt with every problem in
// `errors` (file, field, what is wrong).
std::optional<LevelCurve> ReadLevelCurve(const std::string& file, const std::string& contentDir,
                                         platform::ContentErrors& errors);

// nullopt when no band holds the level.
std::optional<LevelTarget> TargetFor(const LevelCurve& curve, int level);

}  // namespace app
