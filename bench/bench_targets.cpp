// The busiest moment of the targets: the shipped level 4 played to its boss (a saucer under a swinging
// axe), the boss breaking while the previous station's fragments still fly. Game logic, physics and
// tweens per frame (headless, no drawing), from the lethal shot on for half a second.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/SaveLoad.hpp"
#include "game/data/SaveWriter.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/Target.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 30;

std::string FreshData() {
    const auto dir = std::filesystem::temp_directory_path() / "rangeline-bench-targets";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class BusyLevel {
public:
    // With `saveOnTheFrame` a writer of the bench's own holds the data folder first, so the game's store
    // writes nothing and SaveOnTheFrame() writes the record on the main thread, as every save was
    // written before the writer thread: the figure to compare with.
    explicit BusyLevel(bool saveOnTheFrame = false)
        : dir_(FreshData()),
          folderHolder_(saveOnTheFrame ? std::make_unique<game::SaveWriter>(dir_) : nullptr),
          engine_(platform::EngineConfig{.headless = true, .dataDir = dir_}) {
        engine_.world().LoadSceneNow("Scenes/Start");
        // Level 4: four normal stations and the saucer boss.
        for (int i = 0; i < 3; ++i) game::UserDataManager::Instance()->LevelUp();
        platform::GameObject* panel = engine_.world().FindObject("/Canvas/LoadingPanel");
        while (panel->activeSelf()) Step(1);
    }

    game::Target& Station(int n) {
        game::LevelManager* level = game::LevelManager::Instance();
        return *level->levelRoots[level->levelToPlay]
                    ->gameObject()
                    .Find("Station" + std::to_string(n))
                    ->GetComponent<game::Target>();
    }
    // Breaks stations 1 to 4 as the game calls them, then waits for the boss to be shown.
    void PlayToTheBoss() {
        for (int n = 1; n <= 4; ++n) {
            Shoot(Station(n), 100.0f);
            Step(n < 4 ? 90 : 70);  // past both delays; the last pieces are still in the air
        }
    }
    void Shoot(game::Target& t, float power) {
        t.Hit(power);
        game::GameManager::Instance()->HitTarget();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine_.Step(kDt);
    }
    platform::Engine& engine() { return engine_; }
    void SaveOnTheFrame() { game::SaveLoad::Save(game::UserDataManager::Instance()->Record(), dir_); }

private:
    std::string dir_;
    std::unique_ptr<game::SaveWriter> folderHolder_;
    platform::Engine engine_;
};

// CPU time of the calling thread: what the frame costs the main thread, whatever other threads
// (the save writer) do meanwhile and however long the disk takes.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Per frame on average, with the worst frame and the two parts of the first one: the lethal hit (the
// boss's break-up, the effect, the score and the level's completion with its save) and the step after it.
// The lethal hit's main-thread CPU is reported as min/median/max over the iterations.
void BM_BossBreaksWhileFragmentsFlyAndObstaclesMove(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    std::size_t bodies = 0, tweens = 0;
    double worst = 0.0, hit = 0.0, firstStep = 0.0;
    std::vector<double> hitCpu, hitWall;
    for (auto _ : state) {
        BusyLevel level;
        level.PlayToTheBoss();
        double total = 0.0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuUs();
            if (frame == 0) level.Shoot(level.Station(5), 100.0f);
            const double cpuShot = ThreadCpuUs();
            const auto shot = Clock::now();
            level.Step(1);
            const auto end = Clock::now();
            if (frame == 0) {
                hit = std::max(hit, us(shot - start));
                hitCpu.push_back(cpuShot - cpuStart);
                hitWall.push_back(us(shot - start));
                firstStep = std::max(firstStep, us(end - shot));
            }
            total += us(end - start);
            worst = std::max(worst, us(end - start));
        }
        state.SetIterationTime(total / kFrames * 1e-6);
        bodies = level.engine().physics().bodyCount();
        tweens = level.engine().tweens().ActiveCount();
    }
    const auto spread = [&state](const char* name, std::vector<double>& v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        state.counters[std::string(name) + "_min_us"] = v.front();
        state.counters[std::string(name) + "_median_us"] = v[v.size() / 2];
        state.counters[std::string(name) + "_max_us"] = v.back();
    };
    spread("lethal_cpu", hitCpu);
    spread("lethal_wall", hitWall);
    state.counters["worst_frame_us"] = worst;
    state.counters["lethal_hit_us"] = hit;
    state.counters["first_step_us"] = firstStep;
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["tweens"] = static_cast<double>(tweens);
}
BENCHMARK(BM_BossBreaksWhileFragmentsFlyAndObstaclesMove)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(9);

// The lethal frame of the final station (the shot and the step after it), the record handed to the
// writer thread as the game does, against the same frame with the record written durably on the main
// thread. The two modes alternate, so both see the same load; main-thread CPU and wall time of each,
// min/median/max.
void BM_LethalFrameSaveOffVsOnTheFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    std::vector<double> cpu[2], wall[2];
    bool onTheFrame = false;
    for (auto _ : state) {
        BusyLevel level(onTheFrame);
        level.PlayToTheBoss();
        game::UserDataManager::Instance()->WaitForSaves();
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuUs();
        level.Shoot(level.Station(5), 100.0f);
        if (onTheFrame) level.SaveOnTheFrame();
        level.Step(1);
        const double cpuEnd = ThreadCpuUs();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        cpu[onTheFrame].push_back(cpuEnd - cpuStart);
        wall[onTheFrame].push_back(us(end - start));
        onTheFrame = !onTheFrame;
    }
    const auto spread = [&state](const std::string& name, std::vector<double>& v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        state.counters[name + "_min_us"] = v.front();
        state.counters[name + "_median_us"] = v[v.size() / 2];
        state.counters[name + "_max_us"] = v.back();
    };
    spread("thread_cpu", cpu[0]);
    spread("thread_wall", wall[0]);
    spread("onframe_cpu", cpu[1]);
    spread("onframe_wall", wall[1]);
}
BENCHMARK(BM_LethalFrameSaveOffVsOnTheFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

// The same frames with the boss standing: what the rest of the game costs at that moment.
void BM_SameMomentBossStanding(benchmark::State& state) {
    for (auto _ : state) {
        BusyLevel level;
        level.PlayToTheBoss();
        const auto start = std::chrono::steady_clock::now();
        level.Step(kFrames);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kFrames);
    }
}
BENCHMARK(BM_SameMomentBossStanding)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
