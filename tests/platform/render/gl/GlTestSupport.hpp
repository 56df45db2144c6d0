// A windowed engine for the render tests that need real GL (run under Xvfb by
// scripts/test-steps/window-test; skipped in headless runs): build a scene, draw one frame through the
// GL backend, and read it back through the screenshot path.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/platform/window/WindowedEngine.hpp"

namespace render_test {

class WindowedTest : public window_test::WindowedEngineTest {
protected:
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
        EXPECT_TRUE(engine->renderer().SaveScreenshot(path));
        return LoadPng(path);
    }
};

}  // namespace render_test
