/*
 * Draws a level plan with seeded dice and turns a plan into the JSON of a level root. PlanLevel
 * builds the stations in order, calling Guard for their obstacles and making the last one a boss
 * when asked; LevelJson then nests the station, obstacle and carrier objects. One Dice runs
 * through the whole plan, so the order and number of draws are part of the result: a draw added,
 * dropped or moved changes what the same seed gives from there on.
 */
#include "app/LevelPlan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/PortableRandom.hpp"

namespace app {

namespace {

using json = nlohmann::ordered_json;

// Depths in front of a station where obstacles stand (the player is at -8, the target at 0).
constexpr float kSlots[] = {-3.4f, -2.6f, -1.9f};
constexpr float kShotHeight = 1.5f;
constexpr float kBesideX = 1.3f;

// Two decimals keep float noise out of the JSON: -3.4f widened to double is about -3.4000001 and
// comes out as -3.4.
double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

json Vec(float x, float y, float z) {
    return json::array({Round2(x), Round2(y), Round2(z)});
}

// The same layout from the same seed in every build.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    double Uniform(double a, double b) { return random_.Uniform(a, b); }
    int Pick(int n) { return random_.Below(n); }
    bool Chance(double p) { return random_.Unit() < p; }

private:
    platform::PortableRandom random_;
};

// The side is drawn only for a beside obstacle, so the number of draws depends on the template
// picked.
PlannedObstacle Obstacle(const CurveObstacle& o, int slot, double difficulty, Dice& dice) {
    PlannedObstacle p{.templateName = o.templateName, .moving = o.moving};
    p.z = kSlots[slot];
    if (o.beside) {
        p.x = dice.Chance(0.5) ? kBesideX : -kBesideX;
        p.y = kShotHeight;
    }
    // Quicker as the level is harder, with a little spread so stations differ.
    const double t = std::clamp(difficulty + dice.Uniform(-0.15, 0.15), 0.0, 1.0);
    // Difficulty 0.5 with a spread of 0.1 gives t = 0.6; from slowest 3 s to fastest 1 s that is 3
    // - 2 * 0.6 = 1.8 s, and the delay then falls between 0 and 1.8 s.
    p.duration = o.slowest + (o.fastest - o.slowest) * t;
    p.delay = dice.Uniform(0, p.duration);
    return p;
}

// Needs at least one entry in curve.obstacles, as the pick indexes it directly.
void Guard(PlannedStation& s, const LevelCurve& curve, const LevelTarget& target, Dice& dice) {
    // At a chance of 0.3 one obstacle fewer, yet never none: a target of 1 stays at 1, and 3 is
    // the limit because kSlots has three depths.
    const int count = std::clamp(target.obstacles + (dice.Chance(0.3) ? -1 : 0), 1, 3);
    std::vector<int> slots = {0, 1, 2};
    for (int k = 0; k < count; ++k) {
        const int slot = slots[static_cast<std::size_t>(k)];
        const CurveObstacle& o =
            curve.obstacles[static_cast<std::size_t>(dice.Pick(static_cast<int>(curve.obstacles.size())))];
        s.obstacles.push_back(Obstacle(o, slot, target.difficulty, dice));
    }
}

std::string Describe(const LevelPlan& p, const LevelTarget& t) {
    char text[160];
    const PlannedStation& last = p.stations.back();
    std::snprintf(text, sizeof text, "Generated: %d stations%s, tightest window aimed at %.2f s.",
                  static_cast<int>(p.stations.size()), last.bossTemplate.empty() ? "" : " ending on a boss",
                  t.window);
    return text;
}

json ObstacleJson(const PlannedObstacle& o) {
    json tween = {{"duration", Round2(o.duration)}};
    // Tested after rounding: a delay of 0.004 s would be written as 0, so it is left out.
    if (Round2(o.delay) > 0) tween["delay"] = Round2(o.delay);
    return {{"template", o.templateName},
            {"position", Vec(o.x, o.y, o.z)},
            {"overrides", {{o.moving, {{"TweenAnimation", tween}}}}}};
}

json CarrierJson(const PlannedStation& s) {
    // The move is relative: from x = -1.2 by 2.4 to 1.2 and back, so the gem crosses the line of
    // fire at x = 0 halfway through a swing.
    json tween = {{"kind", "LocalMove"}, {"to", json::array({2.4, 0, 0})},
                  {"relative", true},    {"duration", Round2(s.carrierDuration)},
                  {"loops", -1},         {"loopType", "Yoyo"},
                  {"ease", "InOutSine"}, {"autoplay", false}};
    if (Round2(s.carrierDelay) > 0) tween["delay"] = Round2(s.carrierDelay);
    return {{"name", "GemCarrier"},
            {"position", Vec(-1.2f, kShotHeight, -0.65f)},
            {"components", json::array({{{"type", "TweenAnimation"}, {"fields", tween}}})},
            {"children", json::array({{{"template", "Templates/Gem"}, {"position", Vec(0, 0, 0)}}})}};
}

json StationJson(const PlannedStation& s) {
    json obstacles = json::array();
    for (const PlannedObstacle& o : s.obstacles) obstacles.push_back(ObstacleJson(o));
    if (s.carrier) obstacles.push_back(CarrierJson(s));
    // json::array is spelled out because a bare brace list of pairs that start with a string
    // becomes an object.
    json children = json::array({{{"name", "Obstacles"}, {"children", obstacles}}});
    if (s.gem) children.push_back({{"template", "Templates/Gem"}, {"position", Vec(0, kShotHeight, -1.35f)}});
    if (!s.turret.empty())
        children.push_back(
            {{"template", s.turret}, {"name", "Turret"}, {"position", Vec(s.turretX, 0, -0.6f)}});
    return {{"template", s.bossTemplate.empty() ? "Templates/Targets/Station" : s.bossTemplate},
            {"name", "Station" + std::to_string(s.id)},
            {"overrides",
             {{".", {{"Target", {{"targetID", s.id}, {"lifeValue", s.life}, {"isFinal", s.final}}}}}}},
            {"children", children}};
}

}  // namespace

std::string LevelTemplateName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "Levels/Level%02d", level);
    return name;
}

// target.stations must be at least 1, since Describe reads the last station.
LevelPlan PlanLevel(const LevelCurve& curve, const LevelTarget& target, std::uint32_t seed) {
    // The level is mixed in so the levels of one seed differ: seed 1, level 7 starts from 7926.
    // Unsigned overflow just wraps.
    Dice dice(seed * 7919u + static_cast<std::uint32_t>(target.level));
    LevelPlan plan{.level = target.level, .environment = target.environment, .skin = target.skin};
    for (int id = 1; id <= target.stations; ++id) {
        PlannedStation s{.id = id, .life = target.life, .final = id == target.stations};
        s.life = std::max(1, target.life + dice.Pick(3) - 1);
        // The first station stands unguarded: the first tap of a level never fails.
        if (id > 1) Guard(s, curve, target, dice);
        s.gem = dice.Chance(0.7);
        s.carrier = dice.Chance(0.6);
        s.carrierDuration = Round2(dice.Uniform(0.55, 1.05));
        s.carrierDelay = Round2(dice.Uniform(0, 0.6));
        if (id > 1 && !curve.turrets.empty() && dice.Chance(0.2)) {
            s.turret =
                curve.turrets[static_cast<std::size_t>(dice.Pick(static_cast<int>(curve.turrets.size())))];
            s.turretX = dice.Chance(0.5) ? 2.8f : -2.8f;
        }
        if (s.final && target.boss && !curve.bosses.empty()) {
            // Bosses take turns by level: with bossEvery 10 and three bosses, level 20 gives 2 %
            // 3, the third, and level 30 gives 0, the first. The max avoids a division by zero.
            const std::size_t which =
                static_cast<std::size_t>(target.level / std::max(curve.bossEvery, 1)) % curve.bosses.size();
            const CurveBoss& boss = curve.bosses[which];
            s.bossTemplate = boss.templateName;
            const double along = std::clamp(target.difficulty, 0.0, 1.0);
            s.life = static_cast<int>(std::lround(boss.lifeFrom + (boss.lifeTo - boss.lifeFrom) * along));
            // A boss keeps its obstacles and gems but no turret; StationJson tests this name, so
            // the leftover turretX is ignored.
            s.turret.clear();
        }
        plan.stations.push_back(std::move(s));
    }
    plan.comment = Describe(plan, target);
    return plan;
}

void StretchObstacles(LevelPlan& plan, double factor) {
    for (PlannedStation& s : plan.stations)
        for (PlannedObstacle& o : s.obstacles) {
            // Scaling both keeps the phase: at factor 1.5 a delay of 0.5 s in 2 s becomes 0.75 s
            // in 3 s, a quarter either way. Carriers keep their timing.
            o.duration *= factor;
            o.delay *= factor;
        }
}

double QuickestObstacle(const LevelPlan& plan) {
    double quickest = 0;
    for (const PlannedStation& s : plan.stations)
        for (const PlannedObstacle& o : s.obstacles)
            quickest = quickest == 0 ? o.duration : std::min(quickest, o.duration);
    return quickest;
}

nlohmann::ordered_json LevelJson(const LevelPlan& plan) {
    json stations = json::array();
    for (const PlannedStation& s : plan.stations) stations.push_back(StationJson(s));
    return {{"name", "Level" + std::to_string(plan.level)},
            {"comment", plan.comment},
            {"active", false},
            {"components",
             json::array({{{"type", "LevelLoader"},
                           {"fields", {{"useEnv", plan.environment}, {"targetIDOverride", plan.skin}}}}})},
            {"children", stations}};
}

}  // namespace app
