// A windowed engine for the render tests that need real GL (run under Xvfb by
// scripts/test-steps/window-test; skipped in headless runs): build a scene, draw one frame, and read
// it back through the screenshot path.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/support/TempDir.hpp"

namespace render_test {

class WindowedTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;

    void SetUp() override {
        if (std::getenv("RL_HEADLESS")) GTEST_SKIP() << "headless run: no display";
        dir.Write("text/en.json", "{}");
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{.headless = false,
                                                                           .dataDir = dir.str() + "/data",
                                                                           .contentDir = dir.str(),
                                                                           .width = kSize,
                                                                           .height = kSize});
        if (!engine->window()) GTEST_SKIP() << "no window could be opened";
        engine->world().CreateScene("T");
    }
    platform::World& world() { return engine->world(); }
    // A camera at `position` looking along +z, clearing to black when no sky is active.
    platform::Camera* AddCamera(glm::vec3 position = {}) {
        auto* o = world().CreateObject("Camera");
        o->transform().SetLocalPosition(position);
        auto* c = o->AddComponent<platform::Camera>();
        c->clearColor = {0, 0, 0, 1};
        return c;
    }
    Png Frame() {
        engine->Step(1.0f / 60.0f);
        engine->Render();
        const std::string path = dir.str() + "/frame.png";
        EXPECT_TRUE(engine->renderer()->SaveScreenshot(path));
        return LoadPng(path);
    }
};

}  // namespace render_test
