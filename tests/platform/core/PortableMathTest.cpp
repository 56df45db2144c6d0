// The portable maths: the same bits in every build (fixed results, which the web build's run of this
// suite checks too), within one float ulp of the exact value over the ranges play meets, and the special
// values of the C functions they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/core/PortableMath.hpp"

namespace {

namespace pm = platform::pm;

// Copying the bytes avoids reading a float through an integer pointer, which the aliasing rules
// forbid. The word also separates values that == calls equal, such as 0.0f and -0.0f.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Distance in float steps between `got` and the exact value, rounded to float.
double Ulps(float got, double exact) {
    // Rounding first means the nearest float to the exact value scores 0 and the next float above
    // it scores 1.
    const float want = static_cast<float>(exact);
    // Equal infinities have to leave here, because the step below would be infinity minus
    // infinity, a NaN.
    if (got == want) return 0;
    // The step is the gap just above the wanted magnitude. At 1.0f that is 2^-23, while the gap
    // below is 2^-24, so a result one float under 1 scores 0.5.
    const float step =
        std::nextafter(std::fabs(want), std::numeric_limits<float>::infinity()) - std::fabs(want);
    return std::fabs(static_cast<double>(got) - static_cast<double>(want)) / static_cast<double>(step);
}

TEST(PortableMath, GivesTheSameBitsInEveryBuild) {
    // Results and expected words pair up by position, so a new call goes at the same index in both
    // arrays.
    const std::uint32_t got[] = {Bits(pm::Sin(1234.5678f)),     Bits(pm::Cos(-0.7853982f)),
                                 Bits(pm::Tan(1.2f)),           Bits(pm::Asin(0.3f)),
                                 Bits(pm::Acos(-0.99f)),        Bits(pm::Atan(7.5f)),
                                 Bits(pm::Atan2(-3.0f, -4.0f)), Bits(pm::Exp(-2.5f)),
                                 Bits(pm::Log(12345.0f)),       Bits(pm::Pow(0.95f, 1.0f / 60.0f)),
                                 Bits(pm::Exp2(-7.25f)),        Bits(pm::Cbrt(-27.5f))};
    // A change that moves even the last bit of a result fails here, though it may still pass the
    // one-ulp test below.
    const std::uint32_t want[] = {0x3d9feaa5, 0x3f3504f3, 0x40249e23, 0x3e9c00ad, 0x404000df, 0x3fb81868,
                                  0xc01fe0bb, 0x3da81c2e, 0x4116bc71, 0x3f7fc7ff, 0x3bd744fd, 0xc0412d8e};
    for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(got[i], want[i]) << "result " << i;
}

TEST(PortableMath, StaysWithinAnUlpOfTheExactValue) {
    struct Case {
        const char* name;
        std::function<float(float)> ours;
        // The float argument is widened, so both sides evaluate the same point. For pow the
        // exponent 1/60 is rounded to float before it is widened, or the reference would use a
        // slightly different exponent.
        std::function<double(double)> exact;
        float from, to;
    };
    // The tan range stops short of the pole at pi/2, about 1.571. The exp range keeps results
    // finite and normal: e^80 is about 5.5e34, under the float maximum of about 3.4e38.
    const Case cases[] = {
        {"sin", pm::Sin, [](double x) { return std::sin(x); }, -1000.0f, 1000.0f},
        {"cos", pm::Cos, [](double x) { return std::cos(x); }, -1000.0f, 1000.0f},
        {"tan", pm::Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
        {"asin", pm::Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", pm::Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"atan", pm::Atan, [](double x) { return std::atan(x); }, -1000.0f, 1000.0f},
        {"exp", pm::Exp, [](double x) { return std::exp(x); }, -80.0f, 80.0f},
        {"log", pm::Log, [](double x) { return std::log(x); }, 1e-30f, 1e30f},
        {"exp2", pm::Exp2, [](double x) { return std::exp2(x); }, -120.0f, 120.0f},
        {"cbrt", pm::Cbrt, [](double x) { return std::cbrt(x); }, -1e6f, 1e6f},
        {"pow x^1/60", [](float x) { return pm::Pow(x, 1.0f / 60.0f); },
         [](double x) { return std::pow(x, static_cast<double>(1.0f / 60.0f)); }, 0.0f, 1.0f},
    };
    // The loop includes i == kSteps, so evenly spaced ranges are tried at both ends, such as -1
    // and 1 for asin and acos.
    constexpr int kSteps = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double worst = 0;
        for (int i = 0; i <= kSteps; ++i) {
            // Log-spaced for log, even elsewhere.
            const double f = static_cast<double>(i) / kSteps;
            const float x = c.from > 0 ? static_cast<float>(c.from * std::pow(c.to / c.from, f))
                                       : static_cast<float>(c.from + (c.to - c.from) * f);
            worst = std::max(worst, Ulps(c.ours(x), c.exact(x)));
        }
        // Checked once after the sweep, so a function over the limit gives one failure instead of
        // thousands.
        EXPECT_LE(worst, 1.0);
    }
    // The grid covers all four quadrants in roughly 10,700 points, and the first miss ends the
    // test.
    for (float y = -20.0f; y <= 20.0f; y += 0.37f)
        for (float x = -20.0f; x <= 20.0f; x += 0.41f)
            ASSERT_LE(Ulps(pm::Atan2(y, x), std::atan2(y, x)), 1.0) << y << ", " << x;
}

// Damping asks the same few powers again and again, interleaved, more of them than are kept: each call
// answers its own arguments, those sharing a base or an exponent with another included.
TEST(PortableMath, RepeatedPowersAnswerTheirOwnArguments) {
    struct Case {
        float x, y;
    };
    // Bases and exponents recur in different pairs. An answer looked up by base alone would give
    // 0.85^(1/60), about 0.9973, where 0.85^(1/120), about 0.9986, is due.
    const Case cases[] = {{0.85f, 1.0f / 60.0f}, {0.95f, 1.0f / 60.0f}, {0.85f, 1.0f / 120.0f},
                          {0.5f, 1.0f / 60.0f},  {2.0f, 3.0f},          {0.95f, 1.0f / 120.0f}};
    // The later rounds ask for each pair again after the other five have come between.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases)
            EXPECT_LE(Ulps(pm::Pow(c.x, c.y), std::pow(static_cast<double>(c.x), static_cast<double>(c.y))),
                      1.0)
                << c.x << " ^ " << c.y << ", round " << round;
}

TEST(PortableMath, SpecialValuesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    // This literal rounds to the float nearest pi, and halving it is exact, so the checks below
    // can use equality.
    const float pi = 3.14159265f;
    EXPECT_EQ(Bits(pm::Sin(0.0f)), Bits(0.0f));
    // Compared as bits, since an ordinary comparison would accept a zero that had lost its sign.
    EXPECT_EQ(Bits(pm::Sin(-0.0f)), Bits(-0.0f));
    EXPECT_EQ(pm::Cos(0.0f), 1.0f);
    EXPECT_EQ(pm::Exp(0.0f), 1.0f);
    EXPECT_EQ(pm::Log(1.0f), 0.0f);
    EXPECT_EQ(pm::Pow(2.0f, 10.0f), 1024.0f);
    // A negative base is allowed with a whole exponent, and an odd one keeps the minus sign; the
    // fractional exponent below has no real result and gives NaN.
    EXPECT_EQ(pm::Pow(-2.0f, 3.0f), -8.0f);
    EXPECT_EQ(pm::Pow(5.0f, 0.0f), 1.0f);
    EXPECT_EQ(pm::Pow(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(pm::Pow(0.0f, -1.0f), inf);
    EXPECT_TRUE(std::isnan(pm::Pow(-2.0f, 0.5f)));
    EXPECT_EQ(pm::Acos(1.0f), 0.0f);
    EXPECT_EQ(pm::Atan2(0.0f, -1.0f), pi);
    // On the negative x axis the sign of a zero y picks the side: +0 gives pi, -0 gives -pi.
    EXPECT_EQ(pm::Atan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(pm::Atan2(1.0f, 0.0f), pi / 2);
    EXPECT_EQ(pm::Atan(inf), pi / 2);
    // e^-200 is about 1.4e-87, far below the smallest subnormal float, so it becomes zero; e^200
    // overflows to infinity.
    EXPECT_EQ(pm::Exp(-200.0f), 0.0f);
    EXPECT_EQ(pm::Exp(200.0f), inf);
    EXPECT_EQ(pm::Log(0.0f), -inf);
    EXPECT_EQ(pm::Cbrt(-8.0f), -2.0f);
    for (const float bad : {std::nanf(""), inf}) EXPECT_TRUE(std::isnan(pm::Sin(bad)));
    EXPECT_TRUE(std::isnan(pm::Asin(1.5f)));
    EXPECT_TRUE(std::isnan(pm::Log(-1.0f)));
}

TEST(PortableMath, RotationsMatchGlmsWithinRounding) {
    const glm::vec3 axis = glm::normalize(glm::vec3(1.0f, 2.0f, -0.5f));
    // The angles go past a full turn, about 6.283, in both directions.
    for (float a = -7.0f; a <= 7.0f; a += 0.3f) {
        const glm::quat ours = pm::AngleAxis(a, axis), theirs = glm::angleAxis(a, axis);
        // Components are compared directly, so a quaternion of opposite sign fails even though it
        // describes the same rotation.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << a;
    }
    const glm::quat p = pm::AngleAxis(0.3f, axis), q = pm::AngleAxis(2.9f, glm::vec3(0, 1, 0));
    // 0.125 is exact in binary, so t takes nine values and reaches 1.0 itself.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        const glm::quat ours = pm::Slerp(p, q, t), theirs = glm::slerp(p, q, t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-5f) << t;
    }
}

}  // namespace
