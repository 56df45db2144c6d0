// Physics hot paths: the fire ray (RaycastAll) down a track of 60 colliders nested as levels nest them,
// a physics step with 100 to 1,600 fragment pieces in flight (with the cost per body, which should stay
// flat as a break grows), and with 800 come to rest on the ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Demolition.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using platform::GameObject;

constexpr int kStations = 10;
constexpr float kTargetDistance = 9.0f;

platform::EngineConfig Headless() {
    return platform::EngineConfig{
        .headless = true, .dataDir = (std::filesystem::temp_directory_path() / "rangeline-bench").string()};
}

// Level / Station n / Obstacles / Obstacle k, plus a target and a gem per station: 6 colliders each.
struct Track {
    platform::Engine engine{Headless()};
    std::vector<GameObject*> obstacles;

    Track() {
        platform::World& world = engine.world();
        platform::Scene* scene = world.CreateScene("Track");
        GameObject* level = world.CreateObject("Level", nullptr, scene);
        for (int n = 1; n <= kStations; ++n) {
            GameObject* station = world.CreateObject("Station" + std::to_string(n), level, scene);
            station->transform().SetLocalPosition({0, 0, kTargetDistance * static_cast<float>(n)});
            GameObject* target = world.CreateObject("Target", station, scene);
            target->AddComponent<platform::SphereCollider>(1.0f);
            GameObject* gem = world.CreateObject("Gem", station, scene);
            gem->transform().SetLocalPosition({0, 0, -2});
            gem->AddComponent<platform::SphereCollider>(0.3f)->isTrigger = true;
            gem->GetComponent<platform::SphereCollider>()->RefreshShape();
            GameObject* group = world.CreateObject("Obstacles", station, scene);
            for (int k = 0; k < 4; ++k) {
                GameObject* o = world.CreateObject("Obstacle", group, scene);
                o->transform().SetLocalPosition({-3.0f + 2.0f * static_cast<float>(k), 0, -4});
                o->AddComponent<platform::BoxCollider>(glm::vec3(0.8f));
                obstacles.push_back(o);
            }
        }
        engine.Step(1.0f / 60.0f);
    }
};

void BM_RaycastAllTrack(benchmark::State& state) {
    Track track;
    std::vector<platform::RaycastHit> hits;
    int station = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        // From where the player stands at each station, as the fire ray is cast.
        const glm::vec3 origin(0, 0, kTargetDistance * static_cast<float>(station) + 1.0f);
        track.engine.physics().RaycastAll(origin, {0, 0, 1}, kTargetDistance * 1.25f, hits);
        total += hits.size();
        benchmark::DoNotOptimize(hits.data());
        station = (station + 1) % kStations;
    }
    state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAllTrack);

// The same with one obstacle moved before every cast, as tweens move them between frames.
void BM_RaycastAllTrackMoving(benchmark::State& state) {
    Track track;
    std::vector<platform::RaycastHit> hits;
    int station = 0;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        track.obstacles[static_cast<std::size_t>(station) * 4 + 1]->transform().SetLocalPosition(
            {2.0f * std::sin(t), 0, -4});
        const glm::vec3 origin(0, 0, kTargetDistance * static_cast<float>(station) + 1.0f);
        track.engine.physics().RaycastAll(origin, {0, 0, 1}, kTargetDistance * 1.25f, hits);
        benchmark::DoNotOptimize(hits.data());
        station = (station + 1) % kStations;
    }
}
BENCHMARK(BM_RaycastAllTrackMoving);

// The share of a cast spent checking that nothing on the track moved since the last sync.
void BM_SyncTransformsTrack(benchmark::State& state) {
    Track track;
    for (auto _ : state) track.engine.physics().SyncTransforms();
}
BENCHMARK(BM_SyncTransformsTrack);

// `pieces` pieces in a 0.25 grid over a ground (6 x 6 a layer), exploded; Break re-assembles and
// explodes them again.
struct Blast {
    platform::Engine engine{Headless()};
    GameObject* set = nullptr;
    platform::FragmentRoot* root = nullptr;
    platform::FragmentExplosion* explosion = nullptr;

    explicit Blast(int pieces) {
        platform::World& world = engine.world();
        platform::Scene* scene = world.CreateScene("Blast");
        GameObject* ground = world.CreateObject("Ground", nullptr, scene);
        ground->transform().SetPosition({0, -3, 0});
        ground->AddComponent<platform::BoxCollider>(glm::vec3(60, 1, 60));
        set = world.CreateObject("Fragments", nullptr, scene);
        root = set->AddComponent<platform::FragmentRoot>();
        root->pieceSize = glm::vec3(0.2f);
        explosion = set->AddComponent<platform::FragmentExplosion>();
        explosion->force = 6.0f;
        explosion->radius = 3.0f;
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece = world.CreateObject("Piece", set, scene);
            piece->transform().SetLocalPosition(glm::vec3(static_cast<float>(i % 6),
                                                          static_cast<float>(i / 36),
                                                          static_cast<float>((i / 6) % 6)) *
                                                    0.25f -
                                                glm::vec3(0.625f));
        }
        Break();
    }
    void Break() {
        root->Initialise();
        explosion->Explode(0.0f);
    }
};

// Pieces in flight: re-assembled and exploded again every second, as a level breaks target after target.
void BM_StepFragments(benchmark::State& state) {
    Blast blast(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        blast.engine.physics().Step(1.0f / 60.0f);
        if (++frame % 60 == 0) {
            state.PauseTiming();
            blast.Break();
            state.ResumeTiming();
        }
    }
    const auto bodies = static_cast<double>(blast.engine.physics().bodyCount());
    state.counters["bodies"] = bodies;
    // Seconds of a step per body.
    state.counters["per_body"] = benchmark::Counter(
        bodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepFragments)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

std::size_t Sleeping(const Blast& blast) {
    std::size_t sleeping = 0;
    for (auto* piece : blast.root->Pieces())
        if (auto* rb = piece->gameObject().GetComponent<platform::RigidBody>(); rb && rb->isSleeping())
            ++sleeping;
    return sleeping;
}

// Pieces that came down and lie still (a boss's, which never fade): stepped from the blast until all
// sleep (at most a minute of play), then timed.
void BM_StepFragmentsAtRest(benchmark::State& state) {
    Blast blast(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3600 && Sleeping(blast) < blast.root->Pieces().size(); ++i)
        blast.engine.physics().Step(1.0f / 60.0f);
    for (auto _ : state) blast.engine.physics().Step(1.0f / 60.0f);
    const std::size_t sleeping = Sleeping(blast);
    state.counters["bodies"] = static_cast<double>(blast.engine.physics().bodyCount());
    state.counters["sleeping"] = static_cast<double>(sleeping);
}
BENCHMARK(BM_StepFragmentsAtRest)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
