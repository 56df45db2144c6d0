#include "app/FirstStationCheck.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "app/RunFolder.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelLoader.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Game seconds for the start scene, its loading screen and the level's start.
constexpr double kStartLimit = 30;
// Watched at least this long, however short the station's motions.
constexpr double kShortestWatch = 3;

game::Target* FirstStation(const platform::GameObject& root) {
    for (game::Target* t : root.GetComponentsInChildren<game::Target>(true))
        if (t->targetID == 1) return t;
    return nullptr;
}

// A full turn of every motion at the station, from its start delay: a yoyo goes there and back.
double WatchFor(const game::Target& station) {
    double longest = kShortestWatch;
    for (const platform::TweenAnimation* t :
         station.gameObject().GetComponentsInChildren<platform::TweenAnimation>(true))
        longest = std::max(longest, static_cast<double>(t->delay + 2 * t->duration) + 0.5);
    return longest;
}

struct Crossing {
    std::string what;  // the obstacle's path
    double after = 0;  // seconds after the level's start
};

struct Watched {
    int roots = 0;         // level roots in the level scene
    std::string rootPath;  // of the root played
    std::string problem;   // why it could not be watched
};

// Plays root `level` from a save at that level; the first obstacle met on the line of fire.
std::optional<Crossing> WatchLevel(const std::string& contentDir, int level,
                                   const std::shared_ptr<platform::SharedParses>& parses, Watched& w) {
    std::string& problem = w.problem;
    const RunFolder dir = RunFolder::Temporary("rangeline-validate");
    game::UserData record = game::UserData::Fresh(platform::DateTime::Local(2024, 5, 1, 12));
    record.level = level;
    if (!dir.ok() || !game::SaveLoad::Save(record, dir.path(), platform::files::Durability::Scratch)) {
        problem = "cannot make a data folder to play the level in";
        return std::nullopt;
    }
    platform::Engine engine(
        {.headless = true, .dataDir = dir.path(), .scratchData = true, .contentDir = contentDir});
    platform::ShareParsedFiles(engine.world(), parses);
    if (!engine.world().LoadSceneNow("Scenes/Start")) {
        problem = "the start scene does not load";
        return std::nullopt;
    }
    platform::World& world = engine.world();
    const game::Target* station = nullptr;
    double startedAt = -1, watch = 0;
    for (int frame = 0; frame * kDt < kStartLimit + 60; ++frame) {
        engine.Step(kDt);
        platform::World::Stepping guard(world);
        const game::LevelManager* levels = game::LevelManager::In(world);
        const game::GameManager* hub = game::GameManager::In(world);
        if (startedAt < 0) {
            const bool started = levels && hub && levels->levelToPlay == level && hub->currentTargetID == 1 &&
                                 level < static_cast<int>(levels->levelRoots.size()) &&
                                 levels->levelRoots[level] &&
                                 levels->levelRoots[level]->gameObject().activeInHierarchy();
            if (levels) w.roots = static_cast<int>(levels->levelRoots.size());
            if (levels && level >= w.roots) return std::nullopt;
            if (!started) {
                if (frame * kDt > kStartLimit) break;
                continue;
            }
            w.rootPath = levels->levelRoots[level]->gameObject().Path();
            station = FirstStation(levels->levelRoots[level]->gameObject());
            if (!station) return std::nullopt;  // the numbering rule reports it
            startedAt = world.time().time;
            watch = WatchFor(*station);
        }
        const double now = world.time().time - startedAt;
        if (now > watch) return std::nullopt;
        const platform::GameObject* playerObject = world.FindObject("/Player");
        const auto* player = playerObject ? playerObject->GetComponent<game::PlayerController>() : nullptr;
        auto* physics = platform::PhysicsWorld::Of(world);
        if (!player || !physics) {
            problem = "the start scene has no /Player with a PlayerController, or no physics";
            return std::nullopt;
        }
        std::vector<platform::RaycastHit> hits;
        physics->RaycastAll(player->RayOrigin(), {0.0f, 0.0f, 1.0f}, player->RayLength(), hits);
        for (const platform::RaycastHit& hit : hits)
            if (hit.gameObject && hit.gameObject->GetComponent<game::Obstacle>())
                return Crossing{hit.gameObject->Path(), now};
    }
    problem = "the level did not start within " + std::to_string(static_cast<int>(kStartLimit)) + " s";
    return std::nullopt;
}

}  // namespace

platform::ContentErrors CheckFirstStations(const std::string& contentDir, const std::string& levelFile,
                                           int levels) {
    platform::ContentErrors errors;
    // Normal play reaches roots 1 and up (root 0 only when it is the only one); the first watch tells
    // how many there are.
    Watched w;
    const auto parses = platform::MakeSharedParses();  // every level plays from the same files
    for (int level = 1; (level == 1 || level < w.roots) && (levels <= 0 || level <= levels); ++level) {
        w = {};
        const auto crossing = WatchLevel(contentDir, level, parses, w);
        if (level == 1 && w.roots == 1) continue;  // played as root 0 in replay: not a first tap
        if (!crossing && w.problem.empty()) continue;
        platform::ContentError e;
        e.file = levelFile;
        e.objectPath = w.rootPath.empty() ? "" : w.rootPath + "/Station1";
        if (crossing) {
            char after[16];
            std::snprintf(after, sizeof after, "%.2f", crossing->after);
            e.component = "Obstacle";
            e.message =
                "level " + std::to_string(level) + ": '" + crossing->what +
                "' crosses the first station's line of fire " + after +
                " s after \"Tap to shoot\" shows, so the first tap can fail; the first station's line "
                "must stay clear";
        } else {
            e.message = "level " + std::to_string(level) + ": cannot watch the first station: " + w.problem;
        }
        errors.push_back(std::move(e));
        if (w.roots == 0) break;
    }
    return errors;
}

}  // namespace app
