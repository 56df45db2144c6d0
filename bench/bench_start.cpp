// How soon the player plays, in a real window stepped by the clock as the program steps it: from
// opening the engine to the first frame of a playable level (goal: at most 1 s), and from the retry
// button of a failed level back into play (goal: at most 0.6 s). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/Autoplay.hpp"
#include "app/RunFolder.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace {

using Clock = std::chrono::steady_clock;

bool Loading(platform::Engine& engine) {
    const platform::GameObject* panel = engine.world().FindObject("/Canvas/LoadingPanel");
    return panel && panel->activeSelf();
}

bool Playable(platform::Engine& engine) {
    const game::GameManager* hub = game::GameManager::Instance();
    return hub && hub->currentTargetID > 0 && !Loading(engine);
}

// One frame as the program runs it: the step as long as the last frame took (at most 0.1 s), drawn.
void Frame(platform::Engine& engine, Clock::time_point& last) {
    const auto now = Clock::now();
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    engine.PollEvents();
    engine.Step(dt);
    engine.Render();
}

// Runs frames until `done` holds or 10 s pass; the seconds it took, or a negative value on time-out.
template <class Done>
double FramesUntil(platform::Engine& engine, Clock::time_point start, Done done) {
    Clock::time_point last = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::seconds(10)) return -1;
        Frame(engine, last);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

void BM_LaunchToFirstPlayableFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    for (auto _ : state) {
        const auto data = app::RunFolder::Temporary("rangeline-bench");
        const auto start = Clock::now();
        platform::Engine engine(platform::EngineConfig{.headless = false, .dataDir = data.path()});
        if (!engine.window() || !engine.world().LoadSceneNow("Scenes/Start")) {
            state.SkipWithError("no window or no start scene");
            return;
        }
        const double took = FramesUntil(engine, start, [&] { return Playable(engine); });
        if (took < 0) {
            state.SkipWithError("the level did not become playable");
            return;
        }
        state.SetIterationTime(took);  // the engine's teardown is not start-up
    }
}
BENCHMARK(BM_LaunchToFirstPlayableFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_RetryBackInPlay(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const auto data = app::RunFolder::Temporary("rangeline-bench");
    platform::Engine engine(platform::EngineConfig{.headless = false, .dataDir = data.path()});
    if (!engine.window() || !engine.world().LoadSceneNow("Scenes/Start")) {
        state.SkipWithError("no window or no start scene");
        return;
    }
    if (FramesUntil(engine, Clock::now(), [&] { return Playable(engine); }) < 0) {
        state.SkipWithError("the level did not become playable");
        return;
    }
    for (auto _ : state) {
        game::GameManager::Instance()->LevelFailed();
        platform::GameObject* retry = engine.world().FindObject("/Canvas/LevelFailed/RetryBtn");
        if (!retry) {
            state.SkipWithError("no retry button");
            return;
        }
        const auto start = Clock::now();
        retry->GetComponent<platform::Button>()->Click();
        const double took = FramesUntil(engine, start, [&] { return Playable(engine); });
        if (took < 0) {
            state.SkipWithError("the retried level did not become playable");
            return;
        }
        state.SetIterationTime(took);
    }
}
BENCHMARK(BM_RetryBackInPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

}  // namespace
