#include "platform/core/PortableMath.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Every product and sum below is rounded on its own: the build compiles everything with
// -ffp-contract=off (cmake/Warnings.cmake), so no compiler fuses a multiply and an add.

namespace {

// pi/2 in three parts of 33 bits, so k * part is exact for the k of any angle below a million radians.
constexpr double kPio2Hi = 1.5707963267341256;
constexpr double kPio2Mid = 6.077100506303966e-11;
constexpr double kPio2Lo = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kPi = 3.141592653589793;
constexpr double kPio2 = 1.5707963267948966;
constexpr double kPio6 = 0.5235987755982989;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kTanPio12 = 0.2679491924311227;
constexpr double kSqrtHalf = 0.7071067811865476;
// ln 2 in two parts, the first of 32 bits so that k * part is exact.
constexpr double kLn2Hi = 0.6931471803691238;
constexpr double kLn2Lo = 1.9082149292705877e-10;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Rounds to the nearest integer (halves up): floor is exact in every C library.
double Nearest(double x) {
    return std::floor(x + 0.5);
}

// sin and cos of r in [-pi/4, pi/4], by their Taylor series (the first term left out is below 1e-19).
double SinKernel(double r) {
    if (r == 0.0) return r;  // keeps the sign of a zero
    const double z = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * z - 1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0;  // -1/18!
    p = p * z + 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    return 1.0 - 0.5 * z + z * z * p;
}

void SinCosD(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = kNaN;
        return;
    }
    const double k = Nearest(x * kTwoOverPi);
    const double r = ((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo;
    const double sr = SinKernel(r), cr = CosKernel(r);
    // The quadrant: k mod 4, for negative k too.
    const long long q = static_cast<long long>(std::fmod(k, 4.0)) & 3;
    switch (q) {
        case 0:
            s = sr, c = cr;
            break;
        case 1:
            s = cr, c = -sr;
            break;
        case 2:
            s = -sr, c = -cr;
            break;
        default:
            s = -cr, c = sr;
            break;
    }
}

// atan of t in [0, 1]: moved below tan(pi/12) by atan t = pi/6 + atan((t sqrt3 - 1) / (t + sqrt3)),
// then its series (the first term left out is below 1e-16).
double AtanKernel(double t) {
    double base = 0.0;
    if (t > kTanPio12) {
        t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
        base = kPio6;
    }
    const double z = t * t;
    double p = 1.0 / 25.0;
    for (int n = 23; n >= 3; n -= 2) p = p * -z + 1.0 / n;
    return base + t - t * z * p;
}

double AtanD(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    const double r = a <= 1.0 ? AtanKernel(a) : kPio2 - AtanKernel(1.0 / a);
    return std::copysign(r, x);
}

double Atan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (std::isinf(x) || std::isinf(y)) {
        if (std::isinf(x) && std::isinf(y)) return std::copysign(x > 0 ? kPi / 4 : 3 * kPi / 4, y);
        if (std::isinf(y)) return std::copysign(kPio2, y);
        return std::copysign(x > 0 ? 0.0 : kPi, y);
    }
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kPio2, y);
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a = ay <= ax ? AtanKernel(ay / ax) : kPio2 - AtanKernel(ax / ay);
    if (x < 0.0) a = kPi - a;
    return std::copysign(a, y);
}

double ExpD(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.0) return kInf;
    if (x < -745.0) return 0.0;
    const double k = Nearest(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // e^r by its Taylor series to r^13 / 13! (|r| <= 0.347: the first term left out is below 1e-17).
    double p = 1.0;
    for (int n = 13; n >= 1; --n) p = 1.0 + p * r / n;
    return std::ldexp(p, static_cast<int>(k));
}

double LogD(double x) {
    if (std::isnan(x) || x < 0.0) return kNaN;
    if (x == 0.0) return -kInf;
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.172.
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = p * z + 1.0 / n;
    return static_cast<double>(e) * kLn2 + 2.0 * s * p;
}

bool IsOddInteger(double y) {
    return std::floor(y) == y && std::fabs(std::fmod(y, 2.0)) == 1.0;
}

double PowD(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    if (x == 0.0) {
        const double r = y > 0.0 ? 0.0 : kInf;
        return IsOddInteger(y) ? std::copysign(r, x) : r;
    }
    if (x < 0.0) {
        if (std::isinf(y)) return PowD(-x, y);
        if (std::floor(y) != y) return kNaN;
        const double r = PowD(-x, y);
        return IsOddInteger(y) ? -r : r;
    }
    return ExpD(y * LogD(x));
}

}  // namespace

extern "C" {

// Bullet turns every still body's zero spin into a rotation each step, asleep or not: cos(0) and sin(0),
// whose answers are known, skip the series.
float rl_portable_sinf(float x) {
    if (x == 0.0f) return x;  // keeps the sign of a zero, as the series does
    double s, c;
    SinCosD(x, s, c);
    return static_cast<float>(s);
}

float rl_portable_cosf(float x) {
    if (x == 0.0f) return 1.0f;
    double s, c;
    SinCosD(x, s, c);
    return static_cast<float>(c);
}

float rl_portable_tanf(float x) {
    double s, c;
    SinCosD(x, s, c);
    return static_cast<float>(s / c);
}

float rl_portable_asinf(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float rl_portable_acosf(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float rl_portable_atanf(float x) {
    return static_cast<float>(AtanD(x));
}

float rl_portable_atan2f(float y, float x) {
    return static_cast<float>(Atan2D(y, x));
}

float rl_portable_expf(float x) {
    return static_cast<float>(ExpD(x));
}

float rl_portable_logf(float x) {
    return static_cast<float>(LogD(x));
}

// Bullet's damping raises the same few factors (one minus each body's drag) to the same step length for
// every body, every step, asleep or not: the last answers are kept, by their arguments' bits. Per thread,
// so worlds stepping on threads of their own never share them; a kept answer is the one PowD gives.
float rl_portable_powf(float x, float y) {
    struct Memo {
        std::uint64_t key;
        float value;
    };
    constexpr int kKept = 4;
    thread_local Memo kept[kKept] = {};
    thread_local int used = 0;
    thread_local int next = 0;
    std::uint32_t xb, yb;
    std::memcpy(&xb, &x, sizeof xb);
    std::memcpy(&yb, &y, sizeof yb);
    const std::uint64_t key = (static_cast<std::uint64_t>(xb) << 32) | yb;
    for (int i = 0; i < used; ++i)
        if (kept[i].key == key) return kept[i].value;
    const auto value = static_cast<float>(PowD(x, y));
    kept[next] = {key, value};
    next = (next + 1) % kKept;
    if (used < kKept) ++used;
    return value;
}

}  // extern "C"

namespace platform::pm {

double LogD(double x) {
    return ::LogD(x);
}

float Exp2(float x) {
    return static_cast<float>(ExpD(static_cast<double>(x) * kLn2));
}

float Cbrt(float x) {
    const double a = std::fabs(static_cast<double>(x));
    if (a == 0.0 || !std::isfinite(a)) return x;
    double r = ExpD(LogD(a) / 3.0);
    r = r - (r * r * r - a) / (3.0 * r * r);
    return static_cast<float>(std::copysign(r, static_cast<double>(x)));
}

void SinCos(float x, float& s, float& c) {
    double ds, dc;
    SinCosD(x, ds, dc);
    s = static_cast<float>(ds);
    c = static_cast<float>(dc);
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    float s, c;
    SinCos(radians * 0.5f, s, c);
    return {c, axis.x * s, axis.y * s, axis.z * s};
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat to = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        to = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon())
        return {(1.0f - t) * a.w + t * to.w, (1.0f - t) * a.x + t * to.x, (1.0f - t) * a.y + t * to.y,
                (1.0f - t) * a.z + t * to.z};
    const float angle = Acos(cosTheta);
    const float s = Sin(angle);
    return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * to) / s;
}

}  // namespace platform::pm
