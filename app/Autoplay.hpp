// The autoplay bot: plays the game through the real input path. After every frame it looks down the
// track the way a shot would and, when the ray meets the target and no obstacle, schedules one tap into
// Input at a screen point where no UI control lies; level-end panels are left through taps on their
// buttons. One summary line per level attempt goes to stdout, ending in the run's state hash (see
// app/StateHash.hpp) so two runs compare by eye. With a human style it plays like a person instead:
// it taps a reaction time into a window or times a short one from the rhythm it has seen (see
// app/HumanTiming.hpp), so a shot can meet an obstacle.
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "app/ClearWindows.hpp"
#include "app/HumanTiming.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace game {
class PlayerController;
class Target;
}  // namespace game

namespace app {

struct AutoplayOptions {
    bool allLevels = false;       // play every level once, then stop
    bool stopAfterLevel = false;  // stop after the first completed level
    double levelTimeLimit = 180;  // game seconds a level may take, retries included
    double startTimeLimit = 30;   // game seconds to wait for a level to begin
    double gemPatience = 2.0;     // game seconds to wait for a gem to line up with the target
    // The perfect bot first watches each station this long, noting its clear windows (0: no survey).
    double surveySeconds = 0;
    std::FILE* out = stdout;
    std::optional<HumanStyle> human{};  // none: the perfect bot
};

struct LevelSummary {
    int level = 0;  // the level root played
    int shots = 0;
    double seconds = 0;                     // game time from the level start to its end
    std::string result;                     // "complete", "failed" or "timeout"
    int station = 0;                        // the station being played when the attempt ended
    int gems = 0;                           // gems collected in the attempt
    std::vector<StationWindows> windows{};  // of the stations surveyed in the attempt
    // The run's state hash right after the attempt ended: game state only, and with the effects.
    std::uint64_t hash = 0;
    std::uint64_t fullHash = 0;
};

// A tap the bot scheduled into Input after the frame with this count; the list replays a run.
struct BotTap {
    std::int64_t afterFrame = 0;
    glm::vec2 position{0.0f};
};

// An object so the hub holds it by handle, as it holds components.
class Autoplay : public platform::Object {
public:
    Autoplay(platform::Engine& engine, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Reads the frame that just ran and schedules the next tap, if any; then prints the lines of
    // attempts that ended in it.
    void AfterStep();
    bool finished() const { return finished_; }
    // 0 when every level asked for was completed (or no limit was hit), 1 otherwise.
    int exitCode() const { return exitCode_; }
    const std::vector<LevelSummary>& summaries() const { return summaries_; }
    const std::vector<BotTap>& taps() const { return taps_; }
    int levelsCompleted() const { return completed_; }

private:
    enum class Phase { Waiting, Playing };

    // Hub event handlers
    void LevelStarted();
    void ShotFired();
    void LevelFailed();
    void LevelComplete();

    void Act();
    void Report();
    void Attach();
    void Detach();
    void Play();
    void LeavePanel();
    bool ShouldFire(game::PlayerController& player);
    bool Surveying(bool clear);
    bool StationHasLiveGem() const;
    game::Target* CurrentStation() const;
    std::optional<glm::vec2> WorldTapPoint() const;
    platform::Button* PanelButton() const;
    void PlayLikeHuman(game::PlayerController& player);
    std::vector<const void*> ObstaclesOnRay(const game::PlayerController& player, bool& target);
    const std::vector<const void*>& MovingObstacles();
    void Tap(glm::vec2 windowPoint, double atTime = -1);
    void EndAttempt(const char* result);
    void Finish(int code, const std::string& why);
    double Now() const;

    platform::Engine& engine_;
    AutoplayOptions options_;
    platform::Ref<game::PlayerController> player_;
    bool attached_ = false;
    Phase phase_ = Phase::Waiting;
    bool finished_ = false;
    int exitCode_ = 0;
    int levelCount_ = 0;  // playable levels: roots 1 .. N-1
    int level_ = 0;       // root being played
    int levelShots_ = 0;
    double attemptStart_ = 0;
    double levelFirstStart_ = -1;  // first attempt of the current root
    int timedLevel_ = -1;
    double waitingSince_ = 0;
    int station_ = -1;
    double clearShotSince_ = -1;
    double stationSince_ = -1;  // when the weapon stood ready at the current station
    ClearWindows survey_;
    std::vector<StationWindows> windows_;  // of the attempt so far
    std::int64_t tapFrame_ = -1;           // a tap scheduled in this frame is dispatched in the next
    double panelTapAt_ = -1;
    double humanTapAt_ = -1;  // game time of the human's tap still to come
    std::optional<HumanTiming> human_;
    std::vector<platform::RaycastHit> hits_;
    int humanStation_ = -1;
    // The current station's obstacles where they stood last frame, and those that moved since.
    struct Seen {
        platform::Ref<platform::GameObject> object;
        glm::mat4 was{0.0f};
    };
    std::vector<Seen> stationObstacles_;
    bool stationLooked_ = false;
    std::vector<const void*> moving_;
    int completed_ = 0;
    std::vector<LevelSummary> summaries_;
    std::vector<BotTap> taps_;
    std::size_t reported_ = 0;  // summaries whose line is out
    std::string finishLine_;    // the run's last line, printed with the next report
};

}  // namespace app
