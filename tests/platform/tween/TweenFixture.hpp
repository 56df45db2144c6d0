// Shared fixture for the tween tests: one manager, a float and a vec3 property, and a fixed-step clock.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.hpp"

namespace tweentest {

// A power of two, so step sums land exactly on delays and durations.
inline constexpr float kDt = 0.0625f;

class TweenFixture : public ::testing::Test {
protected:
    platform::TweenManager tweens;
    float value = 0.0f;
    glm::vec3 scale{1.0f};
    std::vector<std::string> events;

    platform::TweenHandle FloatTo(float end, platform::TweenSettings s) {
        return tweens.To<float>([this] { return value; }, [this](const float& v) { value = v; }, end,
                                std::move(s));
    }
    platform::TweenHandle ScaleTo(glm::vec3 end, platform::TweenSettings s) {
        return tweens.To<glm::vec3>([this] { return scale; }, [this](const glm::vec3& v) { scale = v; }, end,
                                    std::move(s));
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    void Run(float seconds) {
        const int steps = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < steps; ++i) tweens.Step(kDt);
    }
};

}  // namespace tweentest
