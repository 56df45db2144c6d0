// Ease curves (hand-written): the standard polynomial, trigonometric, exponential, back, elastic and
// bounce families, each In / Out / InOut, written from their textbook formulas.
#include "platform/tween/Ease.hpp"
#include "platform/core/PortableMath.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace ease {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back family: about 10% past the end value.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Out and InOut forms built from an In curve, so each family is written once.
template <float (*In)(float)>
float OutOf(float t) {
    return 1.0f - In(1.0f - t);
}
template <float (*In)(float)>
float InOutOf(float t) {
    return t < 0.5f ? 0.5f * In(2.0f * t) : 1.0f - 0.5f * In(2.0f - 2.0f * t);
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

float Linear(float t) {
    return t;
}

float InSine(float t) {
    return 1.0f - pm::Cos(t * kPi * 0.5f);
}
float OutSine(float t) {
    return pm::Sin(t * kPi * 0.5f);
}
float InOutSine(float t) {
    return 0.5f * (1.0f - pm::Cos(kPi * t));
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2.0f - t);
}
float InOutQuad(float t) {
    return InOutOf<InQuad>(t);
}

float InCubic(float t) {
    return Pow(t, 3);
}
float OutCubic(float t) {
    return OutOf<InCubic>(t);
}
float InOutCubic(float t) {
    return InOutOf<InCubic>(t);
}

float InQuart(float t) {
    return Pow(t, 4);
}
float OutQuart(float t) {
    return OutOf<InQuart>(t);
}
float InOutQuart(float t) {
    return InOutOf<InQuart>(t);
}

float InQuint(float t) {
    return Pow(t, 5);
}
float OutQuint(float t) {
    return OutOf<InQuint>(t);
}
float InOutQuint(float t) {
    return InOutOf<InQuint>(t);
}

// 2^(10(t-1)) is not exactly 0 at t = 0, so the end points are pinned.
float InExpo(float t) {
    return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : pm::Exp2(10.0f * (t - 1.0f)));
}
float OutExpo(float t) {
    return OutOf<InExpo>(t);
}
float InOutExpo(float t) {
    return InOutOf<InExpo>(t);
}

float InCirc(float t) {
    return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
}
float OutCirc(float t) {
    return OutOf<InCirc>(t);
}
float InOutCirc(float t) {
    return InOutOf<InCirc>(t);
}

// Written as t + s(t - 1) rather than (s + 1)t - s so that t = 1 gives exactly 1.
float InBack(float t) {
    return t * t * (t + kBack * (t - 1.0f));
}
float OutBack(float t) {
    return OutOf<InBack>(t);
}
float InOutBack(float t) {
    auto in = [](float u) { return u * u * (u + kBackInOut * (u - 1.0f)); };
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

// A decaying sine with a period of 0.3 of the duration; the end points are pinned.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -pm::Exp2(10.0f * (t - 1.0f)) * pm::Sin((t - 1.075f) * (2.0f * kPi) / 0.3f);
}
float OutElastic(float t) {
    return OutOf<InElastic>(t);
}
float InOutElastic(float t) {
    return InOutOf<InElastic>(t);
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t >= 1.0f) return 1.0f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return InOutOf<InBounce>(t);
}

}  // namespace ease

namespace {

struct EaseEntry {
    std::string_view name;
    EaseFunction fn;
};

// Indexed by the enum's value; the order must follow the enum.
constexpr std::array<EaseEntry, kEaseCount> kEases{{
    {"Linear", ease::Linear},           {"InSine", ease::InSine},
    {"OutSine", ease::OutSine},         {"InOutSine", ease::InOutSine},
    {"InQuad", ease::InQuad},           {"OutQuad", ease::OutQuad},
    {"InOutQuad", ease::InOutQuad},     {"InCubic", ease::InCubic},
    {"OutCubic", ease::OutCubic},       {"InOutCubic", ease::InOutCubic},
    {"InQuart", ease::InQuart},         {"OutQuart", ease::OutQuart},
    {"InOutQuart", ease::InOutQuart},   {"InQuint", ease::InQuint},
    {"OutQuint", ease::OutQuint},       {"InOutQuint", ease::InOutQuint},
    {"InExpo", ease::InExpo},           {"OutExpo", ease::OutExpo},
    {"InOutExpo", ease::InOutExpo},     {"InCirc", ease::InCirc},
    {"OutCirc", ease::OutCirc},         {"InOutCirc", ease::InOutCirc},
    {"InBack", ease::InBack},           {"OutBack", ease::OutBack},
    {"InOutBack", ease::InOutBack},     {"InElastic", ease::InElastic},
    {"OutElastic", ease::OutElastic},   {"InOutElastic", ease::InOutElastic},
    {"InBounce", ease::InBounce},       {"OutBounce", ease::OutBounce},
    {"InOutBounce", ease::InOutBounce},
}};

std::size_t IndexOf(Ease e) {
    auto i = static_cast<std::size_t>(e);
    return i < kEases.size() ? i : static_cast<std::size_t>(kDefaultEase);
}

}  // namespace

EaseFunction EaseFunctionOf(Ease e) {
    return kEases[IndexOf(e)].fn;
}

std::string_view EaseName(Ease e) {
    return kEases[IndexOf(e)].name;
}

const std::vector<std::string_view>& AllEaseNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const EaseEntry& e : kEases) all.push_back(e.name);
        return all;
    }();
    return names;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEases.size(); ++i) {
        if (kEases[i].name == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace platform
