// Tween step cost: many running tweens advanced once per frame, the figure the engine budgets
// (per_tween), plus the create-play-finish path of short fire-and-forget tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/tween/TweenManager.hpp"

namespace {

using platform::Ease;
using platform::LoopType;

// Fixed step, so each iteration advances the tweens by the same amount however fast the machine
// is.
constexpr float kFrame = 1.0f / 60.0f;

// The iteration-invariant rate multiplies the count by the iterations and divides by the time; the
// invert flag turns that into time per tween. With 1,000 tweens and 20 us per iteration, it
// reports 20 ns. The count passed in must match the tweens one iteration really handles.
void PerTween(benchmark::State& state, std::int64_t tweens) {
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(tweens),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepFloatTweens(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    platform::TweenManager tweens;
    // Sized once and never grown: the getters and setters below keep pointers to its elements,
    // which a reallocation would leave dangling.
    std::vector<float> values(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        // Durations rise by 1 ms per tween, from 0.5 s to about 1.5 s for 1,000, so the
        // turnarounds spread over many frames instead of falling on one.
        tweens.To<float>(
            [v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f,
            {.duration = 0.5f + 0.001f * static_cast<float>(i), .loops = -1, .loopType = LoopType::Yoyo});
    }
    for (auto _ : state) {
        tweens.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    PerTween(state, state.range(0));
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000)->Arg(10000);

// Owned vec3 tweens with mixed eases and a step callback: closer to what scenes run.
void BM_StepOwnedVec3Tweens(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    platform::TweenManager tweens;
    // The tweens get only the raw pointer, so this must stay alive for the whole loop.
    auto owner = std::make_unique<platform::Object>();
    std::vector<glm::vec3> values(n, glm::vec3(1.0f));
    int steps = 0;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3* v = &values[i];
        // The modulo walks through the eases in turn, which needs the enumerators to be numbered
        // from 0 to kEaseCount - 1.
        tweens.To<glm::vec3>([v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(2.0f),
                             {.duration = 1.0f,
                              .ease = static_cast<Ease>(i % platform::kEaseCount),
                              .loops = -1,
                              .owner = owner.get(),
                              .onStep = [&steps] { ++steps; }});
    }
    for (auto _ : state) {
        tweens.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(steps);
    PerTween(state, state.range(0));
}
BENCHMARK(BM_StepOwnedVec3Tweens)->Arg(1000);

// 100 sequences of three children each: 300 tweens moved through their parents.
void BM_StepSequences(benchmark::State& state) {
    platform::TweenManager tweens;
    std::vector<float> values(300, 0.0f);
    for (std::size_t s = 0; s < 100; ++s) {
        auto seq = tweens.Sequence({.loops = -1, .loopType = LoopType::Yoyo});
        for (std::size_t c = 0; c < 3; ++c) {
            // Three neighbouring slots per sequence: the last child, s = 99 and c = 2, uses slot
            // 299.
            float* v = &values[s * 3 + c];
            seq.Append(tweens.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f,
                                        {.duration = 0.4f}));
        }
    }
    for (auto _ : state) {
        tweens.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    // Only the 300 children are counted, so the cost of the 100 parents is spread over them.
    PerTween(state, 300);
}
BENCHMARK(BM_StepSequences);

// 1,000 short tweens created, played to completion over a few frames and reclaimed.
void BM_CreateAndFinish(benchmark::State& state) {
    platform::TweenManager tweens;
    std::vector<glm::vec3> values(1000, glm::vec3(1.0f));
    for (auto _ : state) {
        // Creation is inside the timed loop on purpose. Yoyo over two loops brings each value from
        // 1.0 to 1.2 and back, so the relative target doesn't drift from one iteration to the
        // next.
        for (glm::vec3& value : values) {
            glm::vec3* v = &value;
            tweens.To<glm::vec3>(
                [v] { return *v; }, [v](const glm::vec3& x) { *v = x; }, glm::vec3(0.2f),
                {.duration = 0.05f, .loops = 2, .loopType = LoopType::Yoyo, .relative = true});
        }
        // Two loops of 0.05 s last 0.1 s, which is six frames; the seventh covers rounding. With
        // too few steps, unfinished tweens would pile up across iterations.
        for (int f = 0; f < 7; ++f) tweens.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    PerTween(state, 1000);
}
BENCHMARK(BM_CreateAndFinish);

}  // namespace
