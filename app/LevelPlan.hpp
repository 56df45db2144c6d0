// One generated level before it is a file: its stations with their obstacles, gems, turrets and boss,
// drawn from the curve's building blocks by a seeded generator, and written as an ordinary level root
// (content/Levels/LevelNN.template.json, as a designer writes one). Arithmetic and JSON only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/LevelCurve.hpp"

namespace app {

struct PlannedObstacle {
    std::string templateName{};
    std::string moving{};
    float x = 0, y = 0, z = 0;
    double duration = 1, delay = 0;
};

struct PlannedStation {
    int id = 0;
    int life = 0;
    bool final = false;
    std::string bossTemplate{};  // empty: a normal target
    std::vector<PlannedObstacle> obstacles{};
    bool gem = false;      // a gem standing on the line of fire
    bool carrier = false;  // a gem swinging through it
    double carrierDuration = 1, carrierDelay = 0;
    std::string turret{};  // empty: none
    float turretX = 0;
};

struct LevelPlan {
    int level = 0;
    std::string environment = "Env_0";
    int skin = 0;
    std::vector<PlannedStation> stations{};
    std::string comment{};
};

// The level the curve asks for, the same for the same seed.
LevelPlan PlanLevel(const LevelCurve& curve, const LevelTarget& target, std::uint32_t seed);

// Every obstacle's movement (and its phase) this many times as long: the clear windows scale with it.
void StretchObstacles(LevelPlan& plan, double factor);

// The quickest obstacle movement of the plan, in seconds (0 without obstacles).
double QuickestObstacle(const LevelPlan& plan);

nlohmann::ordered_json LevelJson(const LevelPlan& plan);

// "Levels/Level07", the level root's template name.
std::string LevelTemplateName(int level);

}  // namespace app
