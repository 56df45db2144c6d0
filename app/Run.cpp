// The game loop: one engine, the start scene, fixed or real-time steps, optional screenshot.
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Autoplay.hpp"
#include "app/ContentWatch.hpp"
#include "app/Recording.hpp"
#include "app/RunFolder.hpp"
#include "app/RunOptions.hpp"
#include "app/SceneCheck.hpp"
#include "app/StateHash.hpp"
#include "app/StopSignal.hpp"
#include "game/flow/LoadingPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/services/InterstitialService.hpp"
#include "platform/services/SettingsFile.hpp"

namespace app {

namespace {

bool CheckScene(const std::string& scene, const std::string& contentDir, bool levelRules) {
    const auto file = platform::SceneFilePath(contentDir, scene);
    if (!file) {
        spdlog::error("scene name '{}' is not a plain relative name", scene);
        return false;
    }
    if (!std::filesystem::exists(*file)) {
        spdlog::error("no scene '{}' (looked for {})", scene, *file);
        return false;
    }
    const auto errors = CheckSceneFile(*file, contentDir, levelRules);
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

// Bad content stops the program before any frame runs: the scene it starts with and the level scene
// that the loading screen builds later, whose fault would otherwise show only mid-game.
bool CheckScenes(const std::string& scene, const std::string& contentDir) {
    const std::string level = game::LoadingPanel::kLevelScene;
    if (scene == level) {
        spdlog::error(
            "'{}' is the level scene: it holds the levels but no camera, canvas or player, and is loaded "
            "by the start scene's loading screen; start with --scene Scenes/Start (the default)",
            scene);
        return false;
    }
    const bool startOk = CheckScene(scene, contentDir, false);
    return CheckScene(level, contentDir, true) && startOk;
}

}  // namespace

int Run(const RunOptions& o) {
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
    if (!CheckScenes(o.scene, config.contentDir)) return 1;
    // With --watch the engine reads a copy that only validated changes reach.
    const std::string watched = config.contentDir;
    std::optional<RunFolder> staging;
    if (o.watch) {
        staging.emplace(RunFolder::CopyOf(watched, "rangeline-content"));
        if (!staging->ok()) {
            spdlog::error("watch: {}", staging->error());
            return 1;
        }
        config.contentDir = staging->path();
    }
    std::optional<Recording> replay;
    if (!o.replay.empty()) {
        replay = LoadReplay(o.replay, config.contentDir);
        if (!replay) return 1;
        config.seed = replay->header.seed;
    }
    // Declared before the engine so it outlives it: the engine writes into it until the end.
    std::optional<RunFolder> fresh;
    if ((o.autoplay && o.allLevels) || replay) {
        fresh.emplace(RunFolder::FreshData(o.dataDir));
        if (!fresh->ok()) {
            spdlog::error("{}", fresh->error());
            return 1;
        }
        config.dataDir = fresh->path();
    }

    platform::Engine engine(config);
    if (engine.dataDir().empty()) return 1;
    if (!o.headless && !engine.window()) {
        spdlog::error("no window could be opened; use --headless to run without one");
        return 1;
    }
    platform::InterstitialSettings& ads = platform::InterstitialSettings::Of(engine.world());
    ads.neverLoads =
        replay ? replay->header.noAds : o.noAds || platform::SettingsFile::Load(engine.dataDir()).adsOff();
    // Nobody presses the ad's close control in a headless run or for the bot.
    ads.closesByItself = replay ? replay->header.adsCloseThemselves : o.headless || o.autoplay;
    if (replay) {
        if (!WriteSave(engine.dataDir(), replay->header.save)) {
            spdlog::error("replay: cannot write the recorded save record into {}", engine.dataDir());
            return 1;
        }
        PinClock(engine, replay->header.clockTicks);
        engine.input().MuteWindow(true);
    }
    const float fixed = replay                            ? replay->header.fixedDt
                        : o.fixedDt > 0                   ? o.fixedDt
                        : o.headless || !o.record.empty() ? 1.0f / 60.0f
                                                          : 0.0f;
    std::unique_ptr<InputRecorder> recorder;
    if (!o.record.empty()) {
        const long long ticks = engine.clock().Now().ticks;
        recorder = std::make_unique<InputRecorder>(
            o.record, RecordingHeader{.seed = config.seed,
                                      .fixedDt = fixed,
                                      .content = ContentVersion(config.contentDir),
                                      .clockTicks = ticks,
                                      .save = ReadSave(engine.dataDir()),
                                      .noAds = ads.neverLoads,
                                      .adsCloseThemselves = ads.closesByItself});
        if (!recorder->ok()) {
            spdlog::error("record: {}", recorder->error());
            return 1;
        }
        PinClock(engine, ticks);
        recorder->Attach(engine);
    }
    // Record and replay runs end on the world hash, the figure the two compare.
    const auto finish = [&](const char* why, int code) {
        const std::string hash = HashText(StateHash(engine));
        if (recorder) recorder->End({why, engine.stepCount(), hash});
        if (recorder || replay) std::printf("world hash %s\n", hash.c_str());
        if (replay && replay->end && !replay->end->hash.empty() && replay->end->hash != hash) {
            spdlog::error("replay: ended on hash {}, the recording on {}", hash, replay->end->hash);
            return 1;
        }
        return code;
    };
    if (!engine.world().LoadSceneNow(o.scene)) return finish("error", 1);
    // A stop signal ends the loop at the next frame, so the engine closes down, queued saves finish and
    // a recording gets its end line.
    CatchStopSignals();
    std::optional<ReplayFeed> feed;
    if (replay) feed.emplace(*replay);
    std::optional<ContentWatch> watch;
    if (o.watch) watch.emplace(engine, watched, staging->path());
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay)
        bot = std::make_unique<Autoplay>(
            engine, AutoplayOptions{.allLevels = o.allLevels,
                                    .stopAfterLevel = o.headless && o.seconds < 0 && !o.allLevels});

    double limit = replay ? -1.0 : o.seconds;
    if (limit < 0 && o.headless && !o.autoplay && !replay)
        limit = o.screenshot.empty() ? 10.0 : o.screenshotAt;
    bool shotTaken = o.screenshot.empty();
    auto last = std::chrono::steady_clock::now();
    while (!StopSignal() && (limit < 0 || engine.world().time().time < limit)) {
        if (!engine.PollEvents()) break;
        if (feed) {
            if (feed->done(engine)) break;
            feed->BeforeStep(engine);
        }
        float dt = fixed;
        if (dt <= 0) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        engine.Step(dt);
        if (bot) bot->AfterStep();
        if (watch) watch->Poll();
        engine.Render();
        if (!shotTaken && engine.world().time().time >= o.screenshotAt) {
            shotTaken = true;
            if (!engine.window()) {
                spdlog::error("--screenshot needs a window (not --headless)");
                return finish("error", 1);
            }
            if (!engine.renderer().SaveScreenshot(o.screenshot)) return finish("error", 1);
            if (o.seconds < 0) break;
        }
        if (bot && bot->finished()) break;
    }
    if (bot && o.allLevels && !bot->finished()) {
        spdlog::error("autoplay: the run ended before every level was played");
        return finish("error", 1);
    }
    return finish(bot && bot->finished() ? "finished" : "quit", bot ? bot->exitCode() : 0);
}

}  // namespace app
