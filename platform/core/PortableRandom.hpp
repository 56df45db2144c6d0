// Random draws that give the same numbers in every build. The standard fixes its engines' output
// (std::mt19937 is the same everywhere) but not its distributions: libstdc++ and libc++ turn the same
// bits into other uniform, whole and normal numbers. These are our own over a Mersenne Twister, in
// double with +, -, *, /, sqrt and the portable logarithm only. Not for anything secret; one owner at
// a time.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace platform {

class PortableRandom {
public:
    explicit PortableRandom(std::uint32_t seed) : bits_(seed) {}

    // Uniform in [0, 1), from 53 random bits.
    double Unit();
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform over 0 .. n - 1 (n >= 1), without the bias of a plain remainder.
    int Below(int n);
    // Normal with this mean and standard deviation (Marsaglia's polar method: each accepted pair gives
    // two draws, the second kept for the next call).
    double Normal(double mean, double deviation);

private:
    std::mt19937 bits_;
    std::optional<double> spare_;
};

}  // namespace platform
