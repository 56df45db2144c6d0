// Object identity costs: creating and destroying objects (each takes and frees an identity) and
// reading handles, half of whose targets are gone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace {

constexpr int kObjects = 10000;
constexpr int kRoots = 100;  // kRoots roots with kObjects / kRoots - 1 children each
constexpr int kHandles = 1000000;

// 100 roots of 99 children: sibling lists stay short, so destroying an object costs what the object
// costs, not a search through a 10,000-long root list.
std::vector<platform::GameObject*> BuildForest(platform::World& world, platform::Scene& scene) {
    std::vector<platform::GameObject*> all;
    all.reserve(kObjects);
    for (int r = 0; r < kRoots; ++r) {
        platform::GameObject* root = world.CreateObject("Root", nullptr, &scene);
        all.push_back(root);
        for (int c = 1; c < kObjects / kRoots; ++c) all.push_back(world.CreateObject("Child", root));
    }
    return all;
}

void BM_CreateDestroy10000GameObjects(benchmark::State& state) {
    platform::World world;
    platform::Scene* scene = world.CreateScene("Bench");
    for (auto _ : state) {
        std::vector<platform::GameObject*> all = BuildForest(world, *scene);
        // Last first, so each child leaves the end of its parent's list.
        for (auto it = all.rbegin(); it != all.rend(); ++it) world.Destroy(*it);
        world.EndFrame();
        benchmark::DoNotOptimize(scene->rootCount());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateDestroy10000GameObjects)->Unit(benchmark::kMicrosecond);

void BM_CreateDestroy10000RawObjects(benchmark::State& state) {
    std::vector<std::unique_ptr<platform::Object>> all;
    all.reserve(kObjects);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) all.push_back(std::make_unique<platform::Object>());
        benchmark::DoNotOptimize(all.data());
        all.clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_CreateDestroy10000RawObjects)->Unit(benchmark::kMicrosecond);

// A fixed scramble so handles do not visit their targets in creation order.
std::uint32_t Scramble(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

void BM_Deref1000000HandlesHalfStale(benchmark::State& state) {
    platform::World world;
    platform::Scene* scene = world.CreateScene("Bench");
    std::vector<platform::GameObject*> all = BuildForest(world, *scene);
    std::vector<platform::Ref<platform::GameObject>> handles;
    handles.reserve(kHandles);
    for (int k = 0; k < kHandles; ++k)
        handles.emplace_back(all[Scramble(static_cast<std::uint32_t>(k)) % kObjects]);
    // Every odd index is a child (roots sit at multiples of 100): half the handles will read null.
    for (std::size_t i = all.size(); i-- > 0;)
        if (i % 2 == 1) world.Destroy(all[i]);
    world.EndFrame();

    std::int64_t live = 0;
    for (auto _ : state) {
        live = 0;
        for (const auto& h : handles) live += h.Get() != nullptr;
        benchmark::DoNotOptimize(live);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
    state.counters["live"] = static_cast<double>(live);
    state.counters["handleBytes"] = sizeof(platform::Ref<platform::GameObject>);
}
BENCHMARK(BM_Deref1000000HandlesHalfStale)->Unit(benchmark::kMicrosecond);

}  // namespace
