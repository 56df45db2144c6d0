// The benchmark programs' main: the program's component types are registered first, as in the game.
#include <benchmark/benchmark.h>

#include "app/RegisterTypes.hpp"

int main(int argc, char** argv) {
    app::RegisterTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
