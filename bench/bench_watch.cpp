// What --watch costs the frame: one game frame with the content watch's poll, over a copy of the shipped
// content holding 0 or 10,000 unrelated files. Poll: as the program calls it (the folder watch says
// whether to look); Look: a full look at every poll, what a system without file notifications pays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ContentWatch.hpp"
#include "app/RunFolder.hpp"
#include "platform/Engine.hpp"
#include "platform/core/World.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

void BM_FrameWithWatch(benchmark::State& state) {
    const int unrelated = static_cast<int>(state.range(0));
    const bool lookEveryPoll = state.range(1) != 0;
    app::RunFolder designer = app::RunFolder::CopyOf(RL_CONTENT_DIR, "rl-bench-watch");
    for (int i = 0; i < unrelated; ++i)
        std::ofstream(designer.path() + "/notes-" + std::to_string(i % 10) + "-" + std::to_string(i) + ".txt")
            << "x";
    app::RunFolder staging = app::RunFolder::CopyOf(designer.path(), "rl-bench-staging");
    app::RunFolder data = app::RunFolder::Temporary("rl-bench-data");
    auto engine = std::make_unique<platform::Engine>(
        platform::EngineConfig{.headless = true, .dataDir = data.path(), .contentDir = staging.path()});
    if (!engine->world().LoadSceneNow("Scenes/Start")) return state.SkipWithError("no start scene");
    app::ContentWatch watch(*engine, designer.path(), staging.path());
    for (int i = 0; i < 120; ++i) engine->Step(kDt);
    for (auto _ : state) {
        engine->Step(kDt);
        if (lookEveryPoll)
            watch.Check();
        else
            watch.Poll(0);  // every frame, the worst the program could do
    }
    state.SetLabel(std::to_string(unrelated) + " unrelated files, " + (lookEveryPoll ? "look" : "poll"));
}
BENCHMARK(BM_FrameWithWatch)
    ->Args({0, 0})
    ->Args({10000, 0})
    ->Args({0, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
