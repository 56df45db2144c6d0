// The portable draws: the same numbers in every build (fixed results, which the web build's run of this
// suite and the Clang build check too), the shape of each distribution, and the seed alone deciding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/PortableRandom.hpp"

namespace {

using platform::PortableRandom;

// Turning doubles into words lets them share one list with the integer draws and be compared to
// the last bit.
std::uint64_t Bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

TEST(PortableRandom, GivesTheSameNumbersInEveryBuild) {
    // All the draws come from this one generator in turn, so adding, removing or reordering calls
    // can change every later value.
    PortableRandom r(2027);
    std::vector<std::uint64_t> got;
    for (int i = 0; i < 3; ++i) got.push_back(Bits(r.Unit()));
    // Integer draws are stored as plain numbers, which is why five of the expected entries are
    // small.
    for (int i = 0; i < 5; ++i) got.push_back(static_cast<std::uint64_t>(r.Below(10)));
    for (int i = 0; i < 3; ++i) got.push_back(Bits(r.Normal(0.25, 0.08)));
    got.push_back(Bits(r.Uniform(-0.15, 0.15)));
    const std::vector<std::uint64_t> want = {0x3fe9a670610e58ba,
                                             0x3feced29699fae7d,
                                             0x3fe8fb387a1f81e0,
                                             0x2,
                                             0x4,
                                             0x4,
                                             0x8,
                                             0x9,
                                             0x3fd1ac4ac1f76f29,
                                             0x3fc6f2b6d55b7f16,
                                             0x3fce797bfa054211,
                                             0x3fc263f2f82f1a1f};
    EXPECT_EQ(got, want);
}

TEST(PortableRandom, DrawsHaveTheirDistributions) {
    constexpr int kDraws = 200000;
    // With a fixed seed the statistical checks below give the same outcome on each run.
    PortableRandom r(7);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double u = r.Unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        const double w = r.Uniform(-2.0, 3.0);
        ASSERT_GE(w, -2.0);
        ASSERT_LT(w, 3.0);
    }
    // The mean of 200000 uniform draws has a standard error of about 0.00065, so this bound is
    // more than seven of them wide.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);

    // With n = 1 the only permitted draw is 0; 3, 7 and 1000 do not divide a power of two evenly.
    for (const int n : {1, 2, 3, 7, 1000}) {
        SCOPED_TRACE(n);
        std::vector<int> counts(static_cast<std::size_t>(n));
        for (int i = 0; i < kDraws; ++i) {
            const int k = r.Below(n);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, n);
            ++counts[static_cast<std::size_t>(k)];
        }
        const double expected = static_cast<double>(kDraws) / n;
        // The flat 60 gives room to small counts. For n = 1000 each value expects 200 hits with a
        // spread of about 14, and the bound is 10 + 60 = 70; for n = 2 it is 5060 around 100000.
        for (const int c : counts) EXPECT_NEAR(c, expected, 0.05 * expected + 60);
    }

    // A mean other than 0 and a deviation other than 1 make a missing shift or scale show.
    const double mean = 3.0, deviation = 2.0;
    double total = 0, squares = 0;
    int withinOne = 0, withinTwo = 0;
    for (int i = 0; i < kDraws; ++i) {
        const double z = r.Normal(mean, deviation);
        total += z;
        squares += (z - mean) * (z - mean);
        withinOne += std::abs(z - mean) < deviation ? 1 : 0;
        withinTwo += std::abs(z - mean) < 2 * deviation ? 1 : 0;
    }
    EXPECT_NEAR(total / kDraws, mean, 0.02);
    EXPECT_NEAR(std::sqrt(squares / kDraws), deviation, 0.02);
    // These shares check the shape, which mean and deviation alone cannot: a uniform spread with
    // the same two values would put about 0.577 within one deviation and everything within two.
    EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.005);
    EXPECT_NEAR(static_cast<double>(withinTwo) / kDraws, 0.9545, 0.003);
    // No spread: the mean itself, on both draws of a pair.
    EXPECT_EQ(r.Normal(0.4, 0.0), 0.4);
    EXPECT_EQ(r.Normal(0.4, 0.0), 0.4);
}

TEST(PortableRandom, TheSeedAloneDecides) {
    // Each call builds its own generator, so nothing carries over from one sequence to the next.
    const auto draws = [](std::uint32_t seed) {
        PortableRandom r(seed);
        std::vector<double> out;
        // A braced list is evaluated left to right, so the three kinds of draw interleave in a
        // fixed order.
        for (int i = 0; i < 20; ++i) out.insert(out.end(), {r.Unit(), r.Normal(0, 1), double(r.Below(50))});
        return out;
    };
    EXPECT_EQ(draws(5), draws(5));
    EXPECT_NE(draws(5), draws(6));
}

}  // namespace
