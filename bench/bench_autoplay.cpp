// The autoplay bot on the shipped scenes: one level from fresh data at a fixed 1/60 s step, headless,
// against real time (goal: at least 1000 times faster); and, with a display, the frame rate of the
// window while the bot plays (goal: 60 fps at 540 x 960).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Autoplay.hpp"
#include "app/RunFolder.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/window/Window.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

struct Played {
    double gameSeconds = 0;  // from the level start to its completion
    double realSeconds = 0;
    double loadingRealSeconds = 0;  // the start scene and the loading of the level copy
    long frames = 0;
    bool completed = false;
    // Summed over the level's frames (windowed runs): what the renderer drew.
    double draws = 0, triangles = 0, culled = 0;
    // Real seconds of each frame of the level, for the median frame rate.
    std::vector<double> frameSeconds;
};

bool LevelRunning(const platform::Engine& engine) {
    const game::GameManager* hub = game::GameManager::In(engine.world());
    return hub && hub->currentTargetID > 0;
}

// Plays until the bot has completed one level (or gives up); every frame drawn when windowed. Only
// the frames of the level itself count as play; the start-up and the loading screen are timed apart.
Played PlayOneLevel(benchmark::State& state, bool headless, std::FILE* out) {
    state.PauseTiming();
    const auto data = app::RunFolder::Temporary("rangeline-bench");
    Played p;
    const auto loadStart = Clock::now();
    platform::Engine engine(platform::EngineConfig{.headless = headless, .dataDir = data.path()});
    if (!headless && !engine.window()) {
        state.ResumeTiming();
        return p;
    }
    if (!headless) engine.window()->SetVsync(false);  // the renderer's own rate, not the display's
    engine.world().LoadSceneNow("Scenes/Start");
    app::Autoplay bot(engine, app::AutoplayOptions{.stopAfterLevel = true, .out = out});
    const auto frame = [&] {
        engine.PollEvents();
        engine.Step(kDt);
        bot.AfterStep();
        engine.Render();
    };
    while (!LevelRunning(engine) && engine.world().time().time < 30) frame();
    p.loadingRealSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    const double gameStart = engine.world().time().time;
    state.ResumeTiming();
    const auto start = Clock::now();
    auto last = start;
    while (!bot.finished() && engine.world().time().time < 600) {
        frame();
        ++p.frames;
        if (!headless) {
            const auto now = Clock::now();
            p.frameSeconds.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        const platform::RenderStats& drawn = engine.renderer().lastStats();
        p.draws += drawn.drawCalls;
        p.triangles += static_cast<double>(drawn.triangles);
        p.culled += drawn.culled;
    }
    p.realSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    p.gameSeconds = engine.world().time().time - gameStart;
    p.completed = bot.finished() && bot.exitCode() == 0;
    state.PauseTiming();  // the engine's teardown is not play either
    return p;
}

void Report(benchmark::State& state, const Played& p) {
    state.counters["game_s"] = p.gameSeconds;
    state.counters["frames"] = static_cast<double>(p.frames);
    state.counters["loading_ms"] = p.loadingRealSeconds * 1e3;
}

void BM_AutoplayOneLevelHeadless(benchmark::State& state) {
    std::FILE* quiet = std::fopen("/dev/null", "w");
    Played p;
    for (auto _ : state) {
        p = PlayOneLevel(state, true, quiet);
        state.ResumeTiming();
    }
    std::fclose(quiet);
    if (!p.completed) state.SkipWithError("the bot did not complete the level");
    Report(state, p);
    state.counters["speedup"] = p.gameSeconds / p.realSeconds;
}
BENCHMARK(BM_AutoplayOneLevelHeadless)->Unit(benchmark::kMillisecond);

void BM_AutoplayOneLevelWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    std::FILE* quiet = std::fopen("/dev/null", "w");
    Played p;
    for (auto _ : state) {
        p = PlayOneLevel(state, false, quiet);
        state.ResumeTiming();
    }
    std::fclose(quiet);
    if (p.frames == 0) {
        state.SkipWithError("no window could be opened");
        return;
    }
    Report(state, p);
    state.counters["fps"] = static_cast<double>(p.frames) / p.realSeconds;
    // Frame rates of the slowest, the median and the fastest frame.
    std::vector<double> t = p.frameSeconds;
    std::sort(t.begin(), t.end());
    if (!t.empty()) {
        state.counters["fps_min"] = 1.0 / t.back();
        state.counters["fps_median"] = 1.0 / t[t.size() / 2];
        state.counters["fps_max"] = 1.0 / t.front();
    }
    state.counters["draws/frame"] = p.draws / static_cast<double>(p.frames);
    state.counters["triangles/frame"] = p.triangles / static_cast<double>(p.frames);
    state.counters["culled/frame"] = p.culled / static_cast<double>(p.frames);
}
BENCHMARK(BM_AutoplayOneLevelWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
