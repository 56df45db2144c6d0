// Ease curves (hand-written): pure float(float) maps of normalised time, the Ease enum that names them,
// and the name <-> enum lookup used by scene files. No state; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// The curve a tween gets when its settings name none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

using EaseFunction = float (*)(float);

namespace ease {
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
}  // namespace ease

// The curve for `e`; every curve maps 0 to 0 and 1 to 1 (Back and Elastic overshoot in between).
EaseFunction EaseFunctionOf(Ease e);
inline float Evaluate(Ease e, float t) {
    return EaseFunctionOf(e)(t);
}

// Scene-file names are the enum names exactly ("OutQuad", "InOutSine"); unknown names give nullopt.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease e);
// Every name in enum order (for enum fields in scene files).
const std::vector<std::string_view>& AllEaseNames();

}  // namespace platform
