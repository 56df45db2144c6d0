// Frames of the gallery scene in a real window (1280x720 unless RL_BENCH_SIZE=WxH): one game step,
// the world drawn, presented. Reports frames per second; vsync is off so the figure is the renderer's.
// Needs a display: bench/bench_render.sh runs it under Xvfb with Mesa's software GL. A level of the
// start scene with the autoplay bot playing is timed the same way (the web build's frame-rate figure is
// taken on that too), and a last case times the CPU side alone (gathering the frame's draw list).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Autoplay.hpp"
#include "platform/Engine.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/window/Window.hpp"

namespace {

std::string TempData() {
    const auto dir = std::filesystem::temp_directory_path() / "rangeline-bench-render";
    std::filesystem::create_directories(dir);
    return dir.string();
}

platform::EngineConfig Config(bool headless) {
    platform::EngineConfig c{.headless = headless, .dataDir = TempData(), .width = 1280, .height = 720};
    if (const char* size = std::getenv("RL_BENCH_SIZE")) std::sscanf(size, "%dx%d", &c.width, &c.height);
    return c;
}

// The engine's window with vsync off, showing `scene`; false (the benchmark skipped, saying why) when
// there is no window or no such scene.
bool ShowInWindow(benchmark::State& state, platform::Engine& engine, const char* scene) {
    if (!engine.window()) {
        state.SkipWithError("no window (run bench/bench_render.sh, or give it a display)");
        return false;
    }
    engine.window()->SetVsync(false);
    if (!engine.world().LoadSceneNow(scene)) {
        state.SkipWithError("the scene is missing");
        return false;
    }
    return true;
}

void BM_GalleryFrame(benchmark::State& state) {
    platform::Engine engine(Config(false));
    if (!ShowInWindow(state, engine, "Scenes/Gallery")) return;
    for (int i = 0; i < 10; ++i) {  // warm-up: meshes uploaded, shaders compiled for real
        engine.Step(1.0f / 60.0f);
        engine.Render();
    }
    for (auto _ : state) {
        engine.PollEvents();
        engine.Step(1.0f / 60.0f);
        engine.Render();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = engine.renderer().lastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(engine.renderer().lastStats().triangles);
    state.counters["width"] = engine.screenWidth();
    state.counters["height"] = engine.screenHeight();
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The shipped game from its start scene, the bot tapping through the levels as a player would; every
// frame is stepped, drawn and presented.
void BM_LevelFrameWithBot(benchmark::State& state) {
    platform::Engine engine(Config(false));
    if (!ShowInWindow(state, engine, "Scenes/Start")) return;
    std::FILE* lines = std::tmpfile();
    app::Autoplay bot(engine, app::AutoplayOptions{.out = lines});
    const auto frame = [&] {
        engine.PollEvents();
        engine.Step(1.0f / 60.0f);
        bot.AfterStep();
        engine.Render();
    };
    for (int i = 0; i < 60; ++i) frame();  // past the loading screen, meshes and shaders ready
    double draws = 0, triangles = 0, models = 0, streamed = 0;
    for (auto _ : state) {
        frame();
        const platform::RenderStats& stats = engine.renderer().lastStats();
        draws += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
        models += stats.models;
        streamed += static_cast<double>(stats.streamedVertices);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["models"] = benchmark::Counter(models, benchmark::Counter::kAvgIterations);
    state.counters["streamed"] = benchmark::Counter(streamed, benchmark::Counter::kAvgIterations);
    state.counters["width"] = engine.screenWidth();
    state.counters["height"] = engine.screenHeight();
    if (lines) std::fclose(lines);
}
BENCHMARK(BM_LevelFrameWithBot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_CollectGalleryDrawList(benchmark::State& state) {
    platform::Engine engine(Config(true));
    engine.world().LoadSceneNow("Scenes/Gallery");
    engine.Step(1.0f / 60.0f);
    std::size_t draws = 0;
    for (auto _ : state) {
        const platform::RenderList list = platform::CollectRenderList(engine.world(), 16.0f / 9.0f);
        draws = list.opaque.size() + list.blended.size();
        benchmark::DoNotOptimize(draws);
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_CollectGalleryDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
