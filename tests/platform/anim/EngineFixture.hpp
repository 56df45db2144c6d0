// A headless engine with one scene and a fixed step, for the audio, animation and effect tests;
// plus Tintable and Fadeable test components that record the colour animation gives them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/Tintable.hpp"
#include "tests/support/TempDir.hpp"

namespace enginetest {

// A power of two, so step sums land exactly on key times, delays and durations.
inline constexpr float kDt = 1.0f / 64.0f;

class Tinted : public platform::Component, public platform::Tintable {
public:
    glm::vec4 rgba{1.0f};
    int sets = 0;
    glm::vec4 TweenColor() const override { return rgba; }
    void SetTweenColor(const glm::vec4& c) override {
        rgba = c;
        ++sets;
    }
};

// Something that only takes an opacity (fragments, sprites).
class Faded : public platform::Component, public platform::Fadeable {
public:
    float alpha = 1.0f;
    void SetAlpha(float a) override { alpha = a; }
};

class EngineFixture : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    platform::Engine engine{
        platform::EngineConfig{.headless = true, .dataDir = dir.str() + "/data", .contentDir = dir.str()}};
    platform::Scene* scene = engine.world().CreateScene("Test");

    platform::GameObject* Make(const std::string& name, platform::GameObject* parent = nullptr) {
        return engine.world().CreateObject(name, parent, scene);
    }
    void Run(float seconds) {
        const long steps = std::lround(seconds / kDt);
        for (long i = 0; i < steps; ++i) engine.Step(kDt);
    }
    platform::Audio& audio() { return engine.audio(); }
};

}  // namespace enginetest
