// Save file speed: a mid-game record written and read back, in memory (the codec alone) and through
// the file (temporary file, fsync, rename, read), and how far the writer thread lags behind a handed-over
// record (its percentiles, which bound how long a level start may wait for the completion before it).
// bench/save_vs_peer.sh runs the .NET peer's same loop.
// `bench_save --write-record FILE` writes the record instead, for the peer to load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/SaveLoad.hpp"
#include "game/data/SaveWriter.hpp"
#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/SaveTestSupport.hpp"

namespace {

using game::UserData;

// The same mid-game record the save tests use: bought items, reached and claimed goals, counters.
UserData MidGameRecord() {
    return savetest::PlayedRecord();
}

void BM_CodecRoundTrip(benchmark::State& state) {
    const UserData d = MidGameRecord();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        game::UserDataCodec::Encode(d, bytes);
        auto back = game::UserDataCodec::Decode(bytes);
        if (!back.ok()) state.SkipWithError(back.error.c_str());
        benchmark::DoNotOptimize(back.data.level);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CodecRoundTrip);

// The two halves of the round trip, to see where its time goes.
void BM_CodecEncode(benchmark::State& state) {
    const UserData d = MidGameRecord();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        game::UserDataCodec::Encode(d, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CodecEncode);

void BM_CodecDecode(benchmark::State& state) {
    const auto bytes = game::UserDataCodec::Encode(MidGameRecord());
    for (auto _ : state) {
        auto back = game::UserDataCodec::Decode(bytes);
        benchmark::DoNotOptimize(back.data.level);
    }
}
BENCHMARK(BM_CodecDecode);

// The general reader alone: what a file of another layout costs, and the baseline of the direct one.
void BM_CodecDecodeByGraph(benchmark::State& state) {
    const auto bytes = game::UserDataCodec::Encode(MidGameRecord());
    for (auto _ : state) {
        auto back = game::UserDataCodec::DecodeByGraph(bytes);
        benchmark::DoNotOptimize(back.data.level);
    }
}
BENCHMARK(BM_CodecDecodeByGraph);

void BM_FileRoundTrip(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rl-bench-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const UserData d = MidGameRecord();
    for (auto _ : state) {
        if (!game::SaveLoad::Save(d, dir)) state.SkipWithError("save failed");
        auto back = game::SaveLoad::Load(dir);
        if (!back.data) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(back.data->level);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FileRoundTrip)->Unit(benchmark::kMicrosecond);

// From handing a record to the writer (as a level completion does) to its write having ended. The
// counters are the lag's percentiles in milliseconds over every iteration: the tail is what the loading
// screen's wait meets. Run on the folder the game saves to (RL_BENCH_DIR, else the temp dir).
void BM_WriterLag(benchmark::State& state) {
    const char* base = std::getenv("RL_BENCH_DIR");
    std::string pattern =
        ((base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
         "rl-lag-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no folder");
    const std::string dir = pattern;
    std::vector<double> lags;
    {
        game::SaveWriter writer(dir);
        const auto bytes = game::UserDataCodec::Encode(MidGameRecord());
        for (auto _ : state) {
            const auto from = std::chrono::steady_clock::now();
            const std::uint64_t ticket = writer.Submit(bytes);
            if (!writer.WaitFor(ticket, std::chrono::seconds(30))) state.SkipWithError("write hung");
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
            state.SetIterationTime(took.count());
            lags.push_back(1000 * took.count());
        }
    }
    std::filesystem::remove_all(dir);
    std::sort(lags.begin(), lags.end());
    const auto at = [&](double q) {
        return lags.empty() ? 0.0
                            : lags[std::min(lags.size() - 1, static_cast<std::size_t>(q * lags.size()))];
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["p999_ms"] = at(0.999);
    state.counters["max_ms"] = lags.empty() ? 0.0 : lags.back();
}
BENCHMARK(BM_WriterLag)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-record") == 0) {
            const auto bytes = game::UserDataCodec::Encode(MidGameRecord());
            std::ofstream(argv[i + 1], std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
