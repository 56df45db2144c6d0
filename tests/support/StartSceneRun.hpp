// A headless run of the shipped start scene on a fixed step over one data directory, for whole-flow
// tests: taps on named controls through Input, play by the autoplay bot, and a restart that opens a new
// engine over the same directory (the saved file is all that carries over).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/support/TempDir.hpp"

namespace testing_support {

class StartSceneRun {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    TempDir dir;
    std::unique_ptr<platform::Engine> engine;

    // Unbooted, the data directory can be prepared (or made read-only) before the first engine reads it.
    explicit StartSceneRun(bool boot = true) {
        if (boot) Boot();
    }
    ~StartSceneRun() {
        bot_.reset();
        engine.reset();
        if (out_) std::fclose(out_);
    }

    // A new engine over the same data directory: the old one is gone before the new one loads.
    void Boot() {
        bot_.reset();
        engine.reset();
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        ASSERT_NE(engine->world().LoadSceneNow("Scenes/Start"), nullptr);
        // The bot listens from the start, so it knows of the level start that Play() joins later; it
        // taps only inside Play().
        if (!out_) out_ = std::tmpfile();
        bot_ = std::make_unique<app::Autoplay>(*engine, app::AutoplayOptions{.out = out_});
        bot_->AfterStep();
    }

    platform::GameObject* Find(const std::string& path) { return engine->world().FindObject(path); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kDt);
    }
    // Steps until the loading screen is gone and the level's menu stands.
    void RunLoading() {
        for (float t = 0; Find("/Canvas/LoadingPanel")->activeSelf() && t < 10; t += kDt) Step();
        Step();
    }
    // A press and release at the middle of the control's rectangle, dispatched in the next frame.
    void Tap(const std::string& path) {
        platform::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const glm::vec2 at = o->GetComponent<platform::RectTransform>()->ScreenRect().center();
        engine->input().ScheduleTap(static_cast<float>(engine->world().time().time),
                                    {at.x, static_cast<float>(engine->screenHeight()) - at.y});
        Step();
    }
    // Plays with the bot until `done` holds; false when `seconds` of game time pass first.
    template <class Done>
    bool Play(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            Step();
            bot_->AfterStep();
            if (done()) return true;
        }
        return false;
    }

private:
    std::FILE* out_ = nullptr;
    std::unique_ptr<app::Autoplay> bot_;
};

}  // namespace testing_support
