// Loading the level scene: the build of one fresh copy from its file (against the loading screen's
// fill time) once the world has its template prototypes, for the shipped scene and for scenes of 21, 100
// and 500 roots made from its levels (goals: 3 ms at 100, 5 ms at 500), with and without the played
// root's stations; the first build in a new world (which makes them: the start-up check and `validate`),
// the copy of the target shape every station makes, and the resident size across 50 loadings in a row,
// which must stay flat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingPanel.hpp"
#include "platform/Engine.hpp"
#include "platform/content/Instantiate.hpp"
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

// The shipped level scene with `roots` level roots: root 0 as shipped, the others cycling through its
// levels 1 to N under names of their own. Written once per count into the temporary folder.
std::string LevelSceneWithRoots(int roots) {
    const std::string content = RL_CONTENT_DIR;
    std::ifstream in(content + "/Scenes/LevelDesign_v2.scene.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) return {};
    for (auto& object : scene["objects"]) {
        if (object.value("name", "") != "LevelManager") continue;
        nlohmann::json& list = object["children"][0]["children"];
        nlohmann::json& refs = object["components"][0]["fields"]["levelRoots"];
        const nlohmann::json shipped = list;
        list = nlohmann::json::array();
        refs = nlohmann::json::array();
        for (int i = 0; i < roots; ++i) {
            const std::size_t from = i == 0 ? 0 : 1 + static_cast<std::size_t>(i - 1) % (shipped.size() - 1);
            nlohmann::json placed = shipped[from];
            placed["name"] = "Level" + std::to_string(i);
            list.push_back(placed);
            refs.push_back("Levels/Level" + std::to_string(i));
        }
    }
    const std::string file = TempData() + "/LevelScene" + std::to_string(roots) + ".scene.json";
    std::ofstream(file) << scene.dump(1);
    return file;
}

platform::ContentErrors BuildLevelScene(platform::Scene& scene, const std::string& file) {
    return platform::BuildSceneFile(scene, file, RL_CONTENT_DIR, platform::TemplateBuild::FromPrototypes,
                                    platform::MarkedChildren::WhenActive);
}

// As each loading builds it, once the world holds the prototypes (the first rounds make them).
void BM_BuildLevelSceneOfRoots(benchmark::State& state) {
    const std::string file = LevelSceneWithRoots(static_cast<int>(state.range(0)));
    platform::World world;
    for (int warm = 0; warm < 3; ++warm) {
        auto staging = platform::Scene::MakeStaging(world);
        if (!BuildLevelScene(*staging, file).empty()) {
            state.SkipWithError("the level scene does not build");
            return;
        }
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        auto staging = platform::Scene::MakeStaging(world);
        auto errors = BuildLevelScene(*staging, file);
        benchmark::DoNotOptimize(errors);
        state.PauseTiming();
        objects = 0;
        for (std::size_t i = 0; i < staging->rootCount(); ++i)
            objects += staging->GetRoot(i)->GetComponentsInChildren<platform::Component>(true).size();
        staging.reset();  // the teardown is the unloading's, not the build's
        state.ResumeTiming();
    }
    state.counters["roots"] = static_cast<double>(state.range(0));
    state.counters["components"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildLevelSceneOfRoots)->Arg(21)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// The same build and the played root's stations with it: root 5 (a boss level) made ready to play.
void BM_BuildLevelSceneAndPlayedRoot(benchmark::State& state) {
    const std::string file = LevelSceneWithRoots(static_cast<int>(state.range(0)));
    platform::World world;
    const auto build = [&](platform::Scene& staging) {
        const bool ok = BuildLevelScene(staging, file).empty();
        platform::GameObject* root = staging.Find("/LevelManager/Levels/Level5");
        if (root) root->BuildPendingChildren();
        return ok && root && root->childCount() > 0;
    };
    for (int warm = 0; warm < 3; ++warm) {
        auto staging = platform::Scene::MakeStaging(world);
        if (!build(*staging)) {
            state.SkipWithError("the level scene does not build");
            return;
        }
    }
    for (auto _ : state) {
        auto staging = platform::Scene::MakeStaging(world);
        benchmark::DoNotOptimize(build(*staging));
        state.PauseTiming();
        staging.reset();
        state.ResumeTiming();
    }
    state.counters["roots"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildLevelSceneAndPlayedRoot)->Arg(21)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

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

// The first build in a world of its own, prototypes made on the way, and the world's teardown.
void BM_BuildLevelSceneInANewWorld(benchmark::State& state) {
    const std::string content = RL_CONTENT_DIR;
    const std::string file = content + "/Scenes/LevelDesign_v2.scene.json";
    for (auto _ : state) {
        platform::World world;
        auto staging = platform::Scene::MakeStaging(world);
        auto errors = platform::BuildSceneFile(*staging, file, content);
        benchmark::DoNotOptimize(errors);
    }
}
BENCHMARK(BM_BuildLevelSceneInANewWorld)->Unit(benchmark::kMillisecond);

// One copy of the level's target template, as each station makes when it takes its shape.
void BM_InstantiateTargetShape(benchmark::State& state) {
    platform::World world;
    const std::string content = RL_CONTENT_DIR;
    auto level = platform::Scene::MakeStaging(world);
    const auto errors =
        platform::BuildSceneFile(*level, content + "/Scenes/LevelDesign_v2.scene.json", content);
    const game::LevelManager* manager = nullptr;
    for (std::size_t i = 0; i < level->rootCount() && !manager; ++i)
        manager = level->GetRoot(i)->GetComponentInChildren<game::LevelManager>(true);
    const platform::GameObject* shape = manager ? manager->TargetTemplate.Get() : nullptr;
    if (!errors.empty() || !shape) {
        state.SkipWithError("the level scene has no target template");
        return;
    }
    auto copies = platform::Scene::MakeStaging(world);
    std::size_t made = 0, components = 0;
    for (auto _ : state) {
        platform::GameObject* copy = platform::Instantiate(*shape, nullptr, copies.get());
        benchmark::DoNotOptimize(copy);
        if (++made % 256 == 0) {
            // Copies pile up otherwise; their teardown is not what is measured.
            state.PauseTiming();
            components = copy->GetComponentsInChildren<platform::Component>(true).size();
            copies = platform::Scene::MakeStaging(world);
            state.ResumeTiming();
        }
    }
    state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_InstantiateTargetShape)->Unit(benchmark::kMicrosecond);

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
