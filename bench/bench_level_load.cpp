// Loading the level scene: the build of one fresh copy from its file (against the loading screen's
// fill time), and the resident size across 50 loadings in a row, which must stay flat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/LoadingPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::string TempData() {
    const auto dir = std::filesystem::temp_directory_path() / "rangeline-bench-load";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_BuildLevelSceneCopy(benchmark::State& state) {
    platform::World world;
    const std::string content = RL_CONTENT_DIR;
    const std::string file = content + "/Scenes/LevelDesign_v2.scene.json";
    std::size_t objects = 0;
    for (auto _ : state) {
        auto staging = platform::Scene::MakeStaging(world);
        auto errors = platform::BuildSceneFile(*staging, file, content);
        benchmark::DoNotOptimize(errors);
        objects = 0;
        for (std::size_t i = 0; i < staging->rootCount(); ++i)
            objects += staging->GetRoot(i)->GetComponentsInChildren<platform::Component>(true).size();
    }
    state.counters["components"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildLevelSceneCopy)->Unit(benchmark::kMillisecond);

// The real chain: enable the loading screen, let it swap the level copy and fill, 50 times.
void BM_FiftyLoadingsResidentSize(benchmark::State& state) {
    for (auto _ : state) {
        platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = TempData()});
        engine.world().LoadSceneNow("Scenes/Start");
        platform::GameObject* panel = engine.world().FindObject("/Canvas/LoadingPanel");
        long first = 0;
        for (int loading = 0; loading < 50; ++loading) {
            panel->SetActive(true);
            while (panel->activeSelf()) engine.Step(1.0f / 30.0f);
            if (loading == 0) first = ResidentKiB();
        }
        state.counters["rss_first_KiB"] = static_cast<double>(first);
        state.counters["rss_last_KiB"] = static_cast<double>(ResidentKiB());
    }
}
BENCHMARK(BM_FiftyLoadingsResidentSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
