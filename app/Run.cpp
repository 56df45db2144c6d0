// The game loop: one engine, the start scene, fixed or real-time steps, optional screenshot.
#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Autoplay.hpp"
#include "app/RunOptions.hpp"
#include "platform/Engine.hpp"
#include "platform/content/ContentPaths.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/services/InterstitialService.hpp"

namespace app {

namespace {

// Bad content stops the program before any frame runs.
bool CheckStartScene(const std::string& scene, const std::string& contentDir) {
    const auto file = platform::SceneFilePath(contentDir, scene);
    if (!file) {
        spdlog::error("scene name '{}' is not a plain relative name", scene);
        return false;
    }
    if (!std::filesystem::exists(*file)) {
        spdlog::error("no scene '{}' (looked for {})", scene, *file);
        return false;
    }
    const auto errors = platform::ValidateSceneFile(*file, contentDir);
    for (const auto& e : errors) spdlog::error("content: {}", e.ToString());
    return errors.empty();
}

}  // namespace

int Run(const RunOptions& o) {
    platform::EngineConfig config;
    config.headless = o.headless;
    config.dataDir = o.dataDir;
    config.seed = o.seed;
    if (!CheckStartScene(o.scene, config.contentDir)) return 1;
    // Declared before the engine so it outlives it: the engine writes into it until the end.
    std::optional<FreshDataDir> fresh;
    if (o.autoplay && o.allLevels) {
        fresh.emplace(o.dataDir);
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
    ads.neverLoads = o.noAds;
    // Nobody presses the ad's close control in a headless run or for the bot.
    ads.closesByItself = o.headless || o.autoplay;
    if (!engine.world().LoadSceneNow(o.scene)) return 1;
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay)
        bot = std::make_unique<Autoplay>(
            engine, AutoplayOptions{.allLevels = o.allLevels,
                                    .stopAfterLevel = o.headless && o.seconds < 0 && !o.allLevels});

    const float fixed = o.fixedDt > 0 ? o.fixedDt : (o.headless ? 1.0f / 60.0f : 0.0f);
    double limit = o.seconds;
    if (limit < 0 && o.headless && !o.autoplay) limit = o.screenshot.empty() ? 10.0 : o.screenshotAt;
    bool shotTaken = o.screenshot.empty();
    auto last = std::chrono::steady_clock::now();
    while (limit < 0 || engine.world().time().time < limit) {
        if (!engine.PollEvents()) break;
        float dt = fixed;
        if (dt <= 0) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        engine.Step(dt);
        if (bot) bot->AfterStep();
        engine.Render();
        if (!shotTaken && engine.world().time().time >= o.screenshotAt) {
            shotTaken = true;
            if (!engine.window()) {
                spdlog::error("--screenshot needs a window (not --headless)");
                return 1;
            }
            if (!engine.renderer().SaveScreenshot(o.screenshot)) return 1;
            if (o.seconds < 0) break;
        }
        if (bot && bot->finished()) break;
    }
    if (bot && o.allLevels && !bot->finished()) {
        spdlog::error("autoplay: the run ended before every level was played");
        return 1;
    }
    return bot ? bot->exitCode() : 0;
}

}  // namespace app
