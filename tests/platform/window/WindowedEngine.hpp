// A small engine in a real 64 x 64 window for the tests that need a display (run under Xvfb by
// scripts/test-steps/window-test; skipped in headless runs and where no window opens).
#pragma once

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/core/World.hpp"
#include "platform/window/WindowHost.hpp"
#include "tests/support/TempDir.hpp"

namespace window_test {

class WindowedEngineTest : public ::testing::Test {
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
                                                                           .height = kSize,
                                                                           .glContext = glContext()});
        if (!engine->window()) GTEST_SKIP() << "no window could be opened";
        engine->world().CreateScene("T");
    }
    platform::World& world() { return engine->world(); }
    // The context the window asks for (tests that run on both kinds say which).
    virtual platform::GlContextKind glContext() const { return platform::HostGlContext(); }
};

}  // namespace window_test
