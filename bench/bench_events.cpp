// Raising a game event with 10 handlers, against calling 10 std::functions from a vector.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "game/shared/GameEvent.hpp"

namespace {

// DoNotOptimize keeps every increment, so neither benchmark's loop can be folded away.
struct Counter : platform::Object {
    int hits = 0;
    void Hit() { benchmark::DoNotOptimize(++hits); }
};

// Subscribing happens before the timed loop, so only Raise is measured.
void BM_RaiseEventWith10Handlers(benchmark::State& state) {
    game::GameEvent<> event;
    Counter counters[10];
    for (auto& c : counters) event.Subscribe<&Counter::Hit>(&c);
    for (auto _ : state) event.Raise();
}
BENCHMARK(BM_RaiseEventWith10Handlers);

void BM_Call10StdFunctions(benchmark::State& state) {
    Counter counters[10];
    std::vector<std::function<void()>> calls;
    // The capture binds to the array element, not the loop variable, so it stays valid after this
    // loop.
    for (auto& c : counters) calls.emplace_back([&c] { c.Hit(); });
    // One iteration makes all ten calls, comparable with one Raise.
    for (auto _ : state)
        for (auto& f : calls) f();
}
BENCHMARK(BM_Call10StdFunctions);

}  // namespace
