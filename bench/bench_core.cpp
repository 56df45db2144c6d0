// Engine core hot paths: the per-frame component walk against a plain loop of the same virtual calls,
// component queries (an object's own type, a base, a type it lacks), and building a 2,000-object scene
// from its JSON file (again in one world, and first in a new one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/FieldVisitor.hpp"
#include "platform/content/Registry.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

// Outside the anonymous namespace: a type other files could derive from, so the compiler cannot
// prove the call target and the baseline stays a real virtual call.
namespace bench {
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainEmpty : PlainBase {
    void Update() override;
};
void PlainEmpty::Update() {
    benchmark::ClobberMemory();
}
}  // namespace bench
using bench::PlainBase;
using bench::PlainEmpty;

namespace {

class Empty : public platform::Component {
public:
    float speed = 1.0f;
    void Fields(platform::FieldVisitor& v) override { v("speed", speed); }
    void Update() override { benchmark::ClobberMemory(); }
};

constexpr int kObjects = 5000;

void BM_FrameLoopComponents(benchmark::State& state) {
    platform::World world;
    auto* scene = world.CreateScene("Bench");
    for (int i = 0; i < kObjects; ++i) {
        auto* o = scene->CreateRoot("O");
        o->AddComponent<Empty>();
        o->AddComponent<Empty>();
    }
    world.Step(0.016f);  // Start calls out of the way
    for (auto _ : state) world.RunUpdates();
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_FrameLoopComponents);

// Four components an object, as a station's pieces carry: a query walks them as game code asks.
struct Shape : platform::Component {};
struct Box final : Shape {};
struct Marker : platform::Component {};
struct Mover : platform::Component {};
struct Missing : platform::Component {};

template <class T>
void BM_GetComponent(benchmark::State& state) {
    platform::World world;
    auto* scene = world.CreateScene("Bench");
    std::vector<platform::GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto* o = scene->CreateRoot("O");
        o->AddComponent<Marker>();
        o->AddComponent<Mover>();
        o->AddComponent<Empty>();
        o->AddComponent<Box>();
        objects.push_back(o);
    }
    for (auto _ : state)
        for (platform::GameObject* o : objects) benchmark::DoNotOptimize(o->GetComponent<T>());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK_TEMPLATE(BM_GetComponent, Box);
BENCHMARK_TEMPLATE(BM_GetComponent, Shape);
BENCHMARK_TEMPLATE(BM_GetComponent, Missing);

void BM_FrameLoopPlainVector(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> list;
    for (int i = 0; i < kObjects * 2; ++i) list.push_back(std::make_unique<PlainEmpty>());
    for (auto _ : state)
        for (auto& p : list) {
            // Hide the dynamic type so the call stays a real virtual call, as in the engine's walk.
            PlainBase* raw = p.get();
            benchmark::DoNotOptimize(raw);
            raw->Update();
        }
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_FrameLoopPlainVector);

// The same component objects called from a plain vector: what the engine's walk adds on top of the
// virtual calls themselves.
void BM_FrameLoopSameComponentsPlainVector(benchmark::State& state) {
    platform::World world;
    auto* scene = world.CreateScene("Bench");
    std::vector<platform::Component*> list;
    for (int i = 0; i < kObjects; ++i) {
        auto* o = scene->CreateRoot("O");
        list.push_back(o->AddComponent<Empty>());
        list.push_back(o->AddComponent<Empty>());
    }
    for (auto _ : state)
        for (platform::Component* c : list) c->Update();
    state.SetItemsProcessed(state.iterations() * kObjects * 2);
}
BENCHMARK(BM_FrameLoopSameComponentsPlainVector);

// A 2,000-object scene file (200 roots of 9 children, one component each); returns its path.
std::string WriteBigScene(const std::filesystem::path& dir) {
    platform::Registry().Component<Empty>("Empty");
    std::filesystem::create_directories(dir / "Scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int r = 0; r < 200; ++r) {
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < 9; ++c)
            children.push_back({{"name", "Child" + std::to_string(c)},
                                {"position", {c, 0, r * 9}},
                                {"components", {{{"type", "Empty"}, {"fields", {{"speed", c}}}}}}});
        objects.push_back({{"name", "Root" + std::to_string(r)}, {"children", children}});
    }
    std::ofstream(dir / "Scenes/Big.scene.json") << nlohmann::json{{"objects", objects}}.dump();
    return (dir / "Scenes/Big.scene.json").string();
}

// Built again in one world, as a level is on every replay: the world keeps the parsed file.
void BM_BuildSceneOf2000Objects(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "rangeline-bench-scene";
    const std::string file = WriteBigScene(dir);
    platform::World world;
    for (auto _ : state) {
        auto staging = platform::Scene::MakeStaging(world);
        auto errors = platform::BuildSceneFile(*staging, file, dir.string());
        benchmark::DoNotOptimize(errors);
    }
    state.SetLabel("2000 objects");
}
BENCHMARK(BM_BuildSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// The first build in a new world: the file is parsed too.
void BM_BuildSceneOf2000ObjectsInANewWorld(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "rangeline-bench-scene";
    const std::string file = WriteBigScene(dir);
    for (auto _ : state) {
        platform::World world;
        auto staging = platform::Scene::MakeStaging(world);
        auto errors = platform::BuildSceneFile(*staging, file, dir.string());
        benchmark::DoNotOptimize(errors);
    }
    state.SetLabel("2000 objects");
}
BENCHMARK(BM_BuildSceneOf2000ObjectsInANewWorld)->Unit(benchmark::kMillisecond);

}  // namespace
