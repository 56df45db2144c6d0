/*
 * Turns one engine's 32-bit words into fractions, whole numbers and normals, so a result depends
 * on which calls came before it.
 */
#include "platform/core/PortableRandom.hpp"

#include <cmath>

#include "platform/core/PortableMath.hpp"

namespace platform {

double PortableRandom::Unit() {
    const double high = static_cast<double>(bits_() >> 5);  // 27 bits
    const double low = static_cast<double>(bits_() >> 6);   // 26 bits
    // The sum stays below 2^53, so it is exact and the result never reaches 1.
    return (high * 67108864.0 + low) / 9007199254740992.0;  // / 2^53
}

int PortableRandom::Below(int n) {
    if (n <= 1) return 0;
    const auto range = static_cast<std::uint64_t>(n);
    // The largest multiple of n that fits in 32 bits: draws at or above it are drawn again.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
    // For n = 10 the limit is 4294967290, so the top six values are redrawn.
    std::uint64_t x = bits_();
    while (x >= limit) x = bits_();
    return static_cast<int>(x % range);
}

double PortableRandom::Normal(double mean, double deviation) {
    // The spare is stored unscaled, so it takes this call's mean and deviation.
    if (spare_) {
        const double z = *spare_;
        spare_.reset();
        return mean + deviation * z;
    }
    double u = 0, v = 0, s = 0;
    do {
        u = 2.0 * Unit() - 1.0;
        v = 2.0 * Unit() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * pm::LogD(s) / s);
    spare_ = v * f;
    return mean + deviation * (u * f);
}

}  // namespace platform
