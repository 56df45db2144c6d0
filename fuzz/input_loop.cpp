// A fuzz target's input loop for builds without libFuzzer (the web build, run under node): every file
// named, or in a folder named, goes to LLVMFuzzerTestOneInput once, then random changes of them (bits
// flipped, bytes set, 32-bit lengths at the edges written in, cuts, splices) for the seconds given. No
// coverage guides it; it checks that the target's own checks hold where size_t has 32 bits.
// Usage: PROGRAM [--seconds S] [--seed N] PATH...   A failed check aborts, as under libFuzzer.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Optional in a target, as under libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Random {
    std::uint64_t state;
    std::uint64_t Next() {  // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

// Counts and lengths where a 32-bit product or sum wraps, and the usual edges.
constexpr std::uint32_t kEdges[] = {0,          1,          0x7f,       0x80,       0xff,       0x100,
                                    0x7fff,     0xffff,     0x10000,    0x3fffffff, 0x40000000, 0x40000001,
                                    0x40000005, 0x7ffffffe, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff};

Bytes Mutate(const std::vector<Bytes>& pool, Random& r) {
    Bytes b = pool[r.Below(pool.size())];
    const int changes = 1 + static_cast<int>(r.Below(4));
    for (int i = 0; i < changes; ++i) {
        switch (r.Below(6)) {
            case 0:
                if (!b.empty()) b[r.Below(b.size())] ^= static_cast<std::uint8_t>(1u << r.Below(8));
                break;
            case 1:
                if (!b.empty()) b[r.Below(b.size())] = static_cast<std::uint8_t>(r.Next());
                break;
            case 2:
                if (b.size() >= 4) {
                    const std::uint32_t v = kEdges[r.Below(std::size(kEdges))];
                    const std::size_t at = r.Below(b.size() - 3);
                    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
                }
                break;
            case 3:
                b.resize(r.Below(b.size() + 1));
                break;
            case 4:
                if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(r.Below(b.size())));
                break;
            default: {  // the start of this one, the end of another
                const Bytes& other = pool[r.Below(pool.size())];
                const std::size_t keep = r.Below(b.size() + 1), from = r.Below(other.size() + 1);
                b.resize(keep);
                b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 10;
    std::uint64_t seed = 1;
    std::vector<Bytes> pool;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (fs::is_directory(arg)) {
            for (const auto& e : fs::directory_iterator(arg))
                if (e.is_regular_file()) pool.push_back(ReadAll(e.path()));
        } else if (fs::is_regular_file(arg)) {
            pool.push_back(ReadAll(arg));
        } else {
            std::fprintf(stderr, "input loop: no file or folder '%s'\n", arg.c_str());
            return 2;
        }
    }
    if (pool.empty()) {
        std::fprintf(stderr, "input loop: no inputs; name files or folders\n");
        return 2;
    }
    for (const Bytes& b : pool) LLVMFuzzerTestOneInput(b.data(), b.size());
    Random r{seed * 0x9E3779B97F4A7C15ull | 1};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int k = 0; k < 64; ++k, ++runs) {
            const Bytes b = Mutate(pool, r);
            LLVMFuzzerTestOneInput(b.data(), b.size());
        }
    }
    std::printf("input loop: %zu files, then %llu changed inputs in %.0f s (seed %llu), every check held\n",
                pool.size(), static_cast<unsigned long long>(runs), seconds,
                static_cast<unsigned long long>(seed));
    return 0;
}
