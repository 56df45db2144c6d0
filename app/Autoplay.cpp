#include "app/Autoplay.hpp"

#include <spdlog/spdlog.h>

#include "app/StateHash.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "game/ui/UIManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {

// ---- the bot -------------------------------------------------------------------------

namespace {

game::PlayerController* FindPlayer(platform::World& world) {
    platform::GameObject* o = world.FindObject("/Player");
    return o ? o->GetComponent<game::PlayerController>() : nullptr;
}

// Window pixels have their origin top-left; UI rectangles bottom-left, inside the play area.
glm::vec2 ToWindow(const platform::Engine& engine, glm::vec2 uiPoint) {
    const platform::PlayArea area = engine.playArea();
    return area.origin + glm::vec2(uiPoint.x, area.size.y - uiPoint.y);
}

}  // namespace

Autoplay::Autoplay(platform::Engine& engine, AutoplayOptions options) : engine_(engine), options_(options) {}

Autoplay::~Autoplay() {
    platform::World::Stepping guard(engine_.world());
    Detach();
}

void Autoplay::Attach() {
    game::GameManager* hub = game::GameManager::In(engine_.world());
    if (!hub) return;
    hub->OnLevelStarted.Subscribe<&Autoplay::LevelStarted>(this);
    hub->OnPlayerFireBegan.Subscribe<&Autoplay::ShotFired>(this);
    hub->OnLevelFailed.Subscribe<&Autoplay::LevelFailed>(this);
    hub->OnLevelComplete.Subscribe<&Autoplay::LevelComplete>(this);
    attached_ = true;
    waitingSince_ = Now();
}

void Autoplay::Detach() {
    game::GameManager* hub = game::GameManager::In(engine_.world());
    if (!attached_ || !hub) return;
    hub->OnLevelStarted.Unsubscribe<&Autoplay::LevelStarted>(this);
    hub->OnPlayerFireBegan.Unsubscribe<&Autoplay::ShotFired>(this);
    hub->OnLevelFailed.Unsubscribe<&Autoplay::LevelFailed>(this);
    hub->OnLevelComplete.Unsubscribe<&Autoplay::LevelComplete>(this);
    attached_ = false;
}

double Autoplay::Now() const {
    return engine_.world().time().time;
}

void Autoplay::LevelStarted() {
    const game::LevelManager* levels = game::LevelManager::In(engine_.world());
    level_ = levels ? levels->levelToPlay : 0;
    levelCount_ = levels ? static_cast<int>(levels->levelRoots.size()) - 1 : 0;
    if (timedLevel_ != level_) {
        timedLevel_ = level_;
        levelFirstStart_ = Now();
    }
    attemptStart_ = Now();
    levelShots_ = 0;
    station_ = -1;
    clearShotSince_ = -1;
    windows_.clear();
    humanTapAt_ = -1;
    humanStation_ = -1;
    phase_ = Phase::Playing;
}

void Autoplay::ShotFired() {
    ++levelShots_;
}

void Autoplay::LevelFailed() {
    EndAttempt("failed");
    phase_ = Phase::Waiting;
    waitingSince_ = Now();
}

void Autoplay::LevelComplete() {
    EndAttempt("complete");
    ++completed_;
    // A completed level's budget is spent: playing it again (the last root replays) starts a new one.
    timedLevel_ = -1;
    phase_ = Phase::Waiting;
    waitingSince_ = Now();
    const game::UserDataManager* store = game::UserDataManager::In(engine_.world());
    if (options_.stopAfterLevel) Finish(0, {});
    // Root N-1 completed: the player's level is now past the last root.
    if (options_.allLevels && store && levelCount_ > 0 && store->PlayerLevel() > levelCount_)
        Finish(0, "all levels: " + std::to_string(completed_) + " of " + std::to_string(levelCount_) +
                      " completed in " + std::to_string(static_cast<int>(Now())) + " s of game time");
}

void Autoplay::EndAttempt(const char* result) {
    const game::GameManager* hub = game::GameManager::In(engine_.world());
    summaries_.push_back({.level = level_,
                          .shots = levelShots_,
                          .seconds = Now() - attemptStart_,
                          .result = result,
                          .station = hub ? hub->currentTargetID : 0,
                          .gems = hub ? hub->gemCollected : 0,
                          .windows = windows_});
    windows_.clear();
}

void Autoplay::Finish(int code, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    finishLine_ = why;
}

void Autoplay::AfterStep() {
    Act();
    Report();
}

void Autoplay::Act() {
    if (finished_) return;
    // The bot reads its own engine's managers, whichever other engine lives beside it.
    platform::World::Stepping guard(engine_.world());
    if (!attached_) Attach();
    if (!attached_) return;
    switch (phase_) {
        case Phase::Playing:
            Play();
            break;
        case Phase::Waiting:
            LeavePanel();
            break;
    }
}

// Attempts end inside a frame; their lines wait for its end, so the hash they carry is taken at the
// same point of every run, between two frames.
void Autoplay::Report() {
    if (reported_ == summaries_.size() && finishLine_.empty()) return;
    for (; reported_ < summaries_.size(); ++reported_) {
        LevelSummary& s = summaries_[reported_];
        s.hash = StateHash(engine_, platform::HashScope::Game);
        s.fullHash = StateHash(engine_, platform::HashScope::Full);
        std::fprintf(options_.out, "level %d: shots %d, time %.2f s, %s, hash=%s\n", s.level, s.shots,
                     s.seconds, s.result.c_str(), HashText(s.hash).c_str());
    }
    if (!finishLine_.empty()) {
        const std::string hash = HashText(StateHash(engine_, platform::HashScope::Game));
        std::fprintf(options_.out, "%s, hash=%s\n", finishLine_.c_str(), hash.c_str());
        finishLine_.clear();
    }
    std::fflush(options_.out);
}

void Autoplay::Play() {
    if (Now() - levelFirstStart_ > options_.levelTimeLimit) {
        EndAttempt("timeout");
        Finish(1, "autoplay: level " + std::to_string(level_) + " was not completed within " +
                      std::to_string(static_cast<int>(options_.levelTimeLimit)) + " s");
        return;
    }
    if (!player_) player_ = FindPlayer(engine_.world());
    game::PlayerController* player = player_.Get();
    if (!player) {
        Finish(1, "autoplay: the start scene has no /Player with a PlayerController");
        return;
    }
    if (options_.human) return PlayLikeHuman(*player);
    if (!ShouldFire(*player)) return;
    if (const auto at = WorldTapPoint()) Tap(*at);
}

// Watches every frame, as a person does; decides only while the weapon can fire and no tap of its
// own is still to come.
void Autoplay::PlayLikeHuman(game::PlayerController& player) {
    const game::GameManager* hub = game::GameManager::In(engine_.world());
    if (!human_) human_.emplace(*options_.human);
    // On the way to a station the track says nothing about the shots to be made there.
    const bool inPosition = !(player.gunFireBlock && player.gunFireBlock->activeInHierarchy());
    if (!inPosition || (hub && humanStation_ != hub->currentTargetID)) {
        humanStation_ = hub ? hub->currentTargetID : -1;
        human_->Forget();
        stationObstacles_.clear();
        stationLooked_ = false;
        if (!inPosition) return;
    }
    // One look down the line of fire a frame tells both the target and every obstacle on it.
    bool target = false;
    const std::vector<const void*> inTheWay = ObstaclesOnRay(player, target);
    human_->See(Now(), target, inTheWay, MovingObstacles());
    if (humanTapAt_ >= 0 && Now() <= humanTapAt_) return;
    humanTapAt_ = -1;
    if (tapFrame_ == engine_.world().time().frameCount - 1) return;
    if (!player.readyToFire) return;
    const auto at = WorldTapPoint();
    if (!at) return;
    if (const auto when = human_->Decide(Now())) {
        humanTapAt_ = *when;
        Tap(*at, humanTapAt_);
    }
}

// Every obstacle across the line of fire, each one apart (the shot itself reports only the first), and
// whether a target is on it: the ray a shot casts.
std::vector<const void*> Autoplay::ObstaclesOnRay(const game::PlayerController& player, bool& target) {
    std::vector<const void*> out;
    target = false;
    auto* physics = platform::PhysicsWorld::Of(engine_.world());
    if (!physics) return out;
    physics->RaycastAll(player.RayOrigin(), {0.0f, 0.0f, 1.0f}, player.RayLength(), hits_);
    for (const platform::RaycastHit& hit : hits_) {
        if (!hit.gameObject) continue;
        if (hit.gameObject->GetComponent<game::Obstacle>()) out.push_back(hit.gameObject);
        if (hit.gameObject->GetComponent<game::Target>()) target = true;
    }
    return out;
}

// The obstacles of the current station that moved since the last frame: a watching player sees them
// all, across the line of fire or not.
const std::vector<const void*>& Autoplay::MovingObstacles() {
    if (!stationLooked_ && (stationLooked_ = true))
        if (const game::Target* station = CurrentStation())
            for (game::Obstacle* o : station->gameObject().GetComponentsInChildren<game::Obstacle>(false))
                stationObstacles_.push_back({&o->gameObject(), o->gameObject().transform().WorldMatrix()});
    moving_.clear();
    for (Seen& s : stationObstacles_) {
        const platform::GameObject* o = s.object.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const glm::mat4 now = o->transform().WorldMatrix();
        if (now != s.was) moving_.push_back(o);
        s.was = now;
    }
    return moving_;
}

// A shot now would meet the target and no obstacle, and nothing holds the tap back.
bool Autoplay::ShouldFire(game::PlayerController& player) {
    if (tapFrame_ == engine_.world().time().frameCount - 1) return false;  // the last tap is still due
    if (!player.readyToFire) return false;
    if (player.gunFireBlock && player.gunFireBlock->activeInHierarchy()) return false;
    const game::GameManager* hub = game::GameManager::In(engine_.world());
    if (station_ != hub->currentTargetID) {
        station_ = hub->currentTargetID;
        clearShotSince_ = -1;
        stationSince_ = Now();
        survey_ = {};
    }
    const game::PlayerController::ShotPreview shot = player.PreviewShot();
    if (Surveying(shot.target && !shot.obstacle)) return false;
    if (!shot.target || shot.obstacle) return false;
    if (clearShotSince_ < 0) clearShotSince_ = Now();
    // Gems are worth a short wait: hold a clear shot a moment while one is still to be had.
    if (!shot.gem && Now() - clearShotSince_ < options_.gemPatience && StationHasLiveGem()) return false;
    return true;
}

// Holds fire while the station is watched; the watch ends once, before the station's first shot.
bool Autoplay::Surveying(bool clear) {
    if (options_.surveySeconds <= 0 || stationSince_ < 0) return false;
    survey_.See(Now(), clear);
    if (Now() - stationSince_ < options_.surveySeconds) return true;
    windows_.push_back(survey_.Result(station_));
    stationSince_ = -1;
    return false;
}

game::Target* Autoplay::CurrentStation() const {
    const game::LevelManager* levels = game::LevelManager::In(engine_.world());
    const game::GameManager* hub = game::GameManager::In(engine_.world());
    if (!levels || !hub || level_ < 0 || level_ >= static_cast<int>(levels->levelRoots.size()))
        return nullptr;
    const auto& root = levels->levelRoots[static_cast<std::size_t>(level_)];
    if (!root) return nullptr;
    for (game::Target* t : root->gameObject().GetComponentsInChildren<game::Target>(false))
        if (t->targetID == hub->currentTargetID) return t;
    return nullptr;
}

bool Autoplay::StationHasLiveGem() const {
    const game::Target* station = CurrentStation();
    return station && !station->gameObject().GetComponentsInChildren<game::Gem>(false).empty();
}

// The first of a few points in the play area that no UI control or blocking panel covers.
std::optional<glm::vec2> Autoplay::WorldTapPoint() const {
    const platform::PlayArea area = engine_.playArea();
    const glm::vec2 candidates[] = {{0.5f, 0.55f}, {0.5f, 0.7f},  {0.5f, 0.4f},
                                    {0.25f, 0.6f}, {0.75f, 0.6f}, {0.5f, 0.85f}};
    for (const glm::vec2& c : candidates) {
        const glm::vec2 p = area.origin + c * area.size;
        if (!engine_.ui().HitTest(p)) return p;
    }
    return std::nullopt;
}

void Autoplay::Tap(glm::vec2 windowPoint, double atTime) {
    engine_.input().ScheduleTap(static_cast<float>(atTime >= 0 ? atTime : Now()), windowPoint);
    tapFrame_ = engine_.world().time().frameCount;
    taps_.push_back({tapFrame_, windowPoint});
}

// The button that moves on from the failed or complete panel (never the store link).
platform::Button* Autoplay::PanelButton() const {
    const game::UIManager* ui = game::UIManager::In(engine_.world());
    if (!ui) return nullptr;
    for (platform::GameObject* panel : {ui->levelFailedPanel.Get(), ui->levelCompletePanel.Get()}) {
        if (!panel || !panel->activeInHierarchy()) continue;
        for (platform::Button* b : panel->GetComponentsInChildren<platform::Button>(false)) {
            const std::string& name = b->gameObject().name();
            if (b->clickable() && (name == "ContinueBtn" || name == "PlayAgainBtn" || name == "RetryBtn"))
                return b;
        }
    }
    return nullptr;
}

// Between levels: taps the panel's way on (again a second later if the panel is still there) until
// the next level starts.
void Autoplay::LeavePanel() {
    if (Now() - waitingSince_ > options_.startTimeLimit) {
        Finish(1, "autoplay: no level started within " +
                      std::to_string(static_cast<int>(options_.startTimeLimit)) + " s");
        return;
    }
    if (panelTapAt_ >= 0 && Now() - panelTapAt_ < 1.0) return;
    platform::Button* button = PanelButton();
    const auto* rect = button ? button->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return;
    Tap(ToWindow(engine_, rect->ScreenRect().center()));
    panelTapAt_ = Now();
}

}  // namespace app
