/*
 * Sets up one play session, steps it frame by frame and turns its end into an exit code. Setup
 * settles the configuration, builds the engine, then adds the recorder, the scene, the replay
 * feed, the watch and the bot in an order where later steps rely on earlier ones. A frame feeds
 * replayed input, steps, hashes the state, lets the bot and the watch act, then draws. A frame
 * that fails leaves its reason in errorCode_ or diverged_, from which Finish picks the verdict;
 * End closes the recording and compares a replay with its recorded end.
 */
#include "app/GameRun.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/BuildName.hpp"
#include "app/ContentWatch.hpp"
#include "app/SceneCheck.hpp"
#include "app/StateHash.hpp"
#include "game/flow/LoadingPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/run/DataDir.hpp"
#include "platform/services/SettingsFile.hpp"

namespace app {

namespace {

bool CheckScene(const std::string& scene, const std::string& contentDir, bool levelRules,
                const std::shared_ptr<platform::SharedParses>& parses, LevelSceneFacts* facts = nullptr) {
    const auto file = platform::SceneFilePath(contentDir, scene);
    if (!file) {
        spdlog::error("scene name '{}' is not a plain relative name", scene);
        return false;
    }
    std::error_code ec;  // a name the file system refuses (too long, say) is missing, not a crash
    if (!std::filesystem::exists(*file, ec)) {
        spdlog::error("no scene '{}' (looked for {})", scene, *file);
        return false;
    }
    const auto errors = CheckSceneFile(*file, contentDir, levelRules, parses, facts);
    for (const auto& e : errors) spdlog::error("content: {}", e.ToString());
    return errors.empty();
}

// A replay starts where the recording did; nullopt (after saying why) when it cannot.
std::optional<Recording> LoadReplay(const std::string& path, const std::string& contentDir) {
    std::string error;
    auto r = ReadRecording(path, error);
    if (!r) {
        spdlog::error("replay: {}", error);
        return std::nullopt;
    }
    if (const auto mismatch = ReplayMismatch(*r, contentDir)) {
        spdlog::error("replay: {}", *mismatch);
        return std::nullopt;
    }
    return r;
}

}  // namespace

bool CheckScenes(const std::string& scene, const std::string& contentDir,
                 const std::shared_ptr<platform::SharedParses>& parses, LevelSceneFacts* levels) {
    const std::string level = game::LoadingPanel::kLevelScene;
    if (scene == level) {
        spdlog::error(
            "'{}' is the level scene: it holds the levels but no camera, canvas or player, and is loaded "
            "by the start scene's loading screen; start with --scene Scenes/Start (the default)",
            scene);
        return false;
    }
    // The start scene's result is held back so that the level scene is checked as well; returning
    // at once would hide the level scene's errors until the next run.
    const bool startOk = CheckScene(scene, contentDir, false, parses);
    return CheckScene(level, contentDir, true, parses, levels) && startOk;
}

namespace {

platform::EngineConfig ConfigFor(const RunOptions& o) {
    platform::EngineConfig config;
    config.headless = o.headless;
    config.dataDir = o.dataDir;
    config.seed = o.seed;
    if (!o.contentDir.empty()) config.contentDir = o.contentDir;
    // Portrait play, as on a phone; a desktop window keeps its size between runs.
    config.playAspect = 9.0f / 16.0f;
    config.rememberWindowSize = !o.autoplay && o.screenshot.empty();
    // A bot or a screenshot run goes on while the player looks at another window.
    config.pauseOnFocusLoss = !o.autoplay && o.screenshot.empty();
    return config;
}

}  // namespace

std::unique_ptr<GameRun> GameRun::Begin(const RunOptions& options, int& exitCode) {
    // The constructor is private, so std::make_unique cannot reach it. When Setup fails, the
    // half-built run is destroyed on return.
    std::unique_ptr<GameRun> run(new GameRun(options));
    exitCode = run->Setup();
    if (exitCode != 0) return nullptr;
    return run;
}

GameRun::GameRun(const RunOptions& options) : options_(options) {}
// Defined here because the header only forward-declares the engine, the bot and the watch, and
// unique_ptr needs the complete types to delete them.
GameRun::~GameRun() = default;

int GameRun::Setup() {
    const RunOptions& o = options_;
    platform::EngineConfig config = ConfigFor(o);
    // The files the check parses are the ones the game then builds from (until one changes).
    const auto parses = platform::MakeSharedParses();
    if (!CheckScenes(o.scene, config.contentDir, parses)) return 1;
    // With --watch the engine reads a copy that only validated changes reach.
    watched_ = config.contentDir;
    if (o.watch) {
        staging_.emplace(RunFolder::CopyOf(watched_, "rangeline-content"));
        if (!staging_->ok()) {
            spdlog::error("watch: {}", staging_->error());
            return 1;
        }
        config.contentDir = staging_->path();
    }
    // Comes after the staging step, so under --watch the recording is matched with the copy the
    // engine will read. The recorded seed replaces the option's and must be in config before the
    // engine is built.
    if (!o.replay.empty()) {
        replay_ = LoadReplay(o.replay, config.contentDir);
        if (!replay_) return 1;
        config.seed = replay_->header.seed;
    }
    // A replay writes its recorded save into the data folder further down, so it gets a fresh one;
    // so does a bot run over all levels.
    if ((o.autoplay && o.allLevels) || replay_) {
        fresh_.emplace(RunFolder::FreshData(o.dataDir));
        if (!fresh_->ok()) {
            spdlog::error("{}", fresh_->error());
            return 1;
        }
        config.dataDir = fresh_->path();
    }

    engine_ = std::make_unique<platform::Engine>(config);
    platform::Engine& engine = *engine_;
    platform::ShareParsedFiles(engine.world(), parses);
    if (engine.dataDir().empty()) return 1;
    if (!o.headless && !engine.window()) {
        spdlog::error("no window could be opened; use --headless to run without one");
        return 1;
    }
    platform::InterstitialSettings& ads = platform::InterstitialSettings::Of(engine.world());
    // A replay takes both ad settings from its recording, whatever this run's options say, since
    // ads that behave differently could lead the game another way.
    ads.neverLoads =
        replay_ ? replay_->header.noAds : o.noAds || platform::SettingsFile::Load(engine.dataDir()).adsOff();
    // Nobody presses the ad's close control in a headless run or for the bot.
    ads.closesByItself = replay_ ? replay_->header.adsCloseThemselves : o.headless || o.autoplay;
    // Save, clock and input are put in place before the first scene loads, so that the scene
    // already starts from the recorded state.
    if (replay_) {
        if (!WriteSave(engine.dataDir(), replay_->header.save)) {
            spdlog::error("replay: cannot write the recorded save record into {}", engine.dataDir());
            return 1;
        }
        PinClock(engine, replay_->header.clockTicks);
        engine.input().MuteWindow(true);
    }
    // The recording's step comes first, then the option, then 1/60 s for headless or recorded
    // runs; 0 leaves real time. At 1/60 s, ten game seconds take about 600 steps, however fast the
    // machine is.
    fixedDt_ = replay_                           ? replay_->header.fixedDt
               : o.fixedDt > 0                   ? o.fixedDt
               : o.headless || !o.record.empty() ? 1.0f / 60.0f
                                                 : 0.0f;
    // Must follow the ad settings and fixedDt_, which the recording's header copies, and come
    // before the scene load, so that the recorder is attached from the start.
    if (!o.record.empty() && !SetUpRecorder()) return 1;
    if (!o.hashTrace.empty()) {
        trace_ = std::make_unique<HashTrace>(o.hashTrace, BuildName());
        if (!trace_->ok()) {
            spdlog::error("hash trace: {}", trace_->error());
            return 1;
        }
    }
    // Goes through End rather than a plain return, so that a recording already open gets its end
    // line.
    if (!engine.world().LoadSceneNow(o.scene)) return End("error", 1);
    if (replay_) feed_.emplace(*replay_);
    if (o.watch) watch_ = std::make_unique<ContentWatch>(engine, watched_, staging_->path());
    if (o.autoplay)
        bot_ = std::make_unique<Autoplay>(
            engine, AutoplayOptions{.allLevels = o.allLevels,
                                    .stopAfterLevel = o.headless && o.seconds < 0 && !o.allLevels});
    limit_ = o.seconds;
    // A headless run has no window to close, so it needs a limit: the screenshot's time, or 10
    // game seconds. The bot and a replay have ends of their own.
    if (limit_ < 0 && o.headless && !o.autoplay && !replay_)
        limit_ = o.screenshot.empty() ? 10.0 : o.screenshotAt;
    shotTaken_ = o.screenshot.empty();
    // Read last, so that the time spent loading does not count towards the first real-time frame.
    last_ = std::chrono::steady_clock::now();
    return 0;
}

bool GameRun::SetUpRecorder() {
    platform::Engine& engine = *engine_;
    const platform::InterstitialSettings& ads = platform::InterstitialSettings::Of(engine.world());
    // Never over the player's save or settings: the engine's folder, and the player's own when the run
    // plays from a fresh one.
    const std::vector<std::string> dataDirs{
        engine.dataDir(), options_.dataDir.empty() ? platform::ResolveDataDir("") : options_.dataDir};
    if (const auto problem = RecordingPathProblem(options_.record, dataDirs)) {
        spdlog::error("record: {}", *problem);
        return false;
    }
    std::string contentError;
    const std::string content = ContentVersion(engine.config().contentDir, &contentError);
    if (content.empty()) {
        spdlog::error("record: the content cannot be read: {}", contentError);
        return false;
    }
    // Read once, because the header and the pinned clock must hold the same ticks: a replay pins
    // its own clock to the header's value.
    const long long ticks = engine.clock().Now().ticks;
    recorder_ = std::make_unique<InputRecorder>(options_.record,
                                                RecordingHeader{.seed = engine.config().seed,
                                                                .fixedDt = fixedDt_,
                                                                .content = content,
                                                                .clockTicks = ticks,
                                                                .save = ReadSave(engine.dataDir()),
                                                                .noAds = ads.neverLoads,
                                                                .adsCloseThemselves = ads.closesByItself,
                                                                .build = BuildName()});
    if (!recorder_->ok()) {
        if (!recorder_->failed()) spdlog::error("record: {}", recorder_->error());  // else said already
        return false;
    }
    PinClock(engine, ticks);
    recorder_->Attach(engine);
    return true;
}

// Record and replay runs end on the world hash, the figure the two compare.
int GameRun::End(const char* why, int code) {
    // Hashed once, so the recording's end line, the printed figure and the replay comparison all
    // speak of the same state.
    const std::string hash = HashText(StateHash(*engine_));
    if (recorder_) {
        recorder_->End({why, engine_->stepCount(), hash});
        if (recorder_->failed()) {
            spdlog::error("record: {}", recorder_->error());
            // A failed recording turns success into 1 but leaves an earlier error code as it was.
            code = code == 0 ? 1 : code;
        }
    }
    if (recorder_ || replay_) std::printf("world hash %s\n", hash.c_str());
    // An error ends the run before its verdict: it has said what went wrong.
    if (!replay_ || code != 0) return code;
    const ReplayOutcome outcome = CompareReplay(*replay_, engine_->stepCount(), hash);
    switch (outcome.check) {
        case ReplayCheck::Same:
            return 0;
        case ReplayCheck::Differs:
            spdlog::error("replay: {}", outcome.message);
            return 1;
        case ReplayCheck::Unchecked:
            spdlog::warn("replay: {}", outcome.message);
            return kReplayUnchecked;
    }
    return 1;
}

// The state's parts after the frame: into the trace and the recording, or against the replayed recording,
// whose first divergence ends the run with the frame and the part.
bool GameRun::CheckFrame() {
    // With no trace, recorder or feed nobody would read the hashes, so the work is skipped.
    if (!trace_ && !recorder_ && !feed_) return true;
    const std::int64_t frame = engine_->stepCount();
    const PartHashes parts = PartHashesOf(*engine_);
    if (trace_) {
        trace_->Write(frame, parts);
        if (!trace_->ok()) {
            spdlog::error("hash trace: {}", trace_->error());
            errorCode_ = 1;
            return false;
        }
    }
    if (recorder_) recorder_->AfterStep(frame, parts);
    if (feed_)
        if (const auto d = feed_->AfterStep(frame, parts)) {
            spdlog::error("replay: {}", DivergenceMessage(*replay_, *d, BuildName()));
            diverged_ = true;
            return false;
        }
    return true;
}

float GameRun::NextDeltaTime() {
    if (fixedDt_ > 0) return fixedDt_;
    const auto now = std::chrono::steady_clock::now();
    // A long stall (a dragged window, a hidden browser tab) counts as one short frame.
    const float dt = std::min(std::chrono::duration<float>(now - last_).count(), 0.1f);
    // Set to the true time even when the step was cut: after a 3-second stall the game advances
    // 0.1 s and the other 2.9 s are dropped, not caught up on later frames.
    last_ = now;
    return dt;
}

GameRun::Shot GameRun::TakeScreenshotWhenDue() {
    if (shotTaken_ || engine_->world().time().time < options_.screenshotAt) return Shot::NotDue;
    // Marked before the attempt, so a failed screenshot is not tried again.
    shotTaken_ = true;
    if (!engine_->window()) {
        spdlog::error("--screenshot needs a window (not --headless)");
        return Shot::Failed;
    }
    return engine_->renderer().SaveScreenshot(options_.screenshot) ? Shot::Taken : Shot::Failed;
}

bool GameRun::Frame() {
    platform::Engine& engine = *engine_;
    if (endRequested_ || (limit_ >= 0 && engine.world().time().time >= limit_)) return false;
    if (!engine.PollEvents()) return false;
    // The feed must supply its input before the step that uses it, and a feed that is done ends
    // the run without another step.
    if (feed_) {
        if (feed_->done(engine)) return false;
        feed_->BeforeStep(engine);
    }
    engine.Step(NextDeltaTime());
    // The hashes are taken before the bot and the watch act, so they show what the step did and
    // nothing done after it. A failed check ends the run without drawing this frame.
    if (!CheckFrame()) return false;
    if (bot_) bot_->AfterStep();
    if (watch_) watch_->Poll();
    engine.Render();
    ++framesDrawn_;
    switch (TakeScreenshotWhenDue()) {
        case Shot::Failed:
            errorCode_ = 1;
            return false;
        case Shot::Taken:
            // Negative seconds mean no length was asked for, so the run ends with its picture;
            // otherwise it goes on to its limit.
            if (options_.seconds < 0) return false;
            break;
        case Shot::NotDue:
            break;
    }
    return !(bot_ && bot_->finished());
}

// The order decides which reason wins: a frame's error, then a divergence, then a bot that stopped
// short of all levels, and last the bot's own exit code, or 0 without a bot.
int GameRun::Finish() {
    if (errorCode_ != 0) return End("error", errorCode_);
    if (diverged_) {
        std::printf("world hash %s\n", HashText(StateHash(*engine_)).c_str());
        return 1;
    }
    if (bot_ && options_.allLevels && !bot_->finished()) {
        spdlog::error("autoplay: the run ended before every level was played");
        return End("error", 1);
    }
    return End(bot_ && bot_->finished() ? "finished" : "quit", bot_ ? bot_->exitCode() : 0);
}

}  // namespace app
