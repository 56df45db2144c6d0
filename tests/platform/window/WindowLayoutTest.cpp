// The portrait play area in a real window under Xvfb: resized to a wide, a small square and a tall
// window, the world is drawn centred at full height with only the sky beside it, a top-right corner
// button stays in the play area's corner where a click finds it; F11 covers the display as the X server
// sees it (with no window manager too) and back keeps the window's size; a lost focus or a hidden window
// pauses, each time; the size is remembered in the settings file for the next run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "platform/services/SettingsFile.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/window/Window.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"
#include "tests/platform/window/ServerWindowSize.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using platform::PlayArea;

// Each colour fills one channel and leaves the other two at zero, so the tolerance of 8 in
// ExpectColour can never take one for another. SetUp gives the same three colours on a 0 to 1
// scale.
constexpr glm::ivec3 kSky{0, 0, 255};
constexpr glm::ivec3 kWall{255, 0, 0};
constexpr glm::ivec3 kButton{0, 255, 0};

class WindowLayoutTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine is gone before its folder's owner is.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Points into the engine's world, so it is good only until that engine is reset.
    platform::GameObject* corner = nullptr;

    // Both paths lie under the fixture's own folder, so a second Open in the same test finds the
    // settings file that the first engine left in data. The play shape of 9:16 equals the default
    // size, 540 / 960 = 0.5625.
    std::unique_ptr<platform::Engine> Open(bool remember = false) {
        dir.Write("text/en.json", "{}");
        return std::make_unique<platform::Engine>(platform::EngineConfig{.headless = false,
                                                                         .dataDir = dir.str() + "/data",
                                                                         .contentDir = dir.str(),
                                                                         .width = 540,
                                                                         .height = 960,
                                                                         .playAspect = 9.0f / 16.0f,
                                                                         .rememberWindowSize = remember});
    }
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, which is why the tests use the
        // engine and its window without checking them again.
        if (std::getenv("RL_HEADLESS")) GTEST_SKIP() << "headless run: no display";
        engine = Open();
        if (!engine->window()) GTEST_SKIP() << "no window could be opened";
        platform::World& w = engine->world();
        w.CreateScene("T");
        w.CreateObject("Camera")->AddComponent<platform::Camera>();
        auto* sky = w.CreateObject("Sky")->AddComponent<platform::SkyMaterial>();
        // With all three gradient colours equal, the sky is the same blue in every direction and a
        // bar can be sampled anywhere.
        sky->topColor = sky->horizonColor = sky->bottomColor = {0, 0, 1, 1};
        sky->sunColor = {0, 0, 0, 0};
        // A wall filling any view: where it shows, the world was drawn.
        auto* wall = w.CreateObject("Wall");
        wall->transform().SetLocalPosition({0, 0, 5});
        auto* r = wall->AddComponent<platform::MeshRenderer>();
        r->mesh.size = {200, 200, 1};
        r->color = {1, 0, 0, 1};
        r->emission = 1.0f;  // unlit: the exact colour wherever it shows
        auto* canvasObject = w.CreateObject("Canvas");
        auto* canvas = canvasObject->AddComponent<platform::Canvas>();
        // The reference has the play area's own shape, so a 405 x 720 area gives the ratio 0.75
        // both ways. In a 450 x 1000 area the ratios differ, 0.83 across and 1.04 down, and there
        // the match value counts.
        canvas->referenceResolution = {540, 960};
        canvas->matchWidthOrHeight = 0.5f;
        // 100 x 60 canvas units, moved 10 units in from the top-right corner on both axes. The
        // layout test relies on that 100 to 10 ratio and on the equal gaps.
        corner = ui_test::AddRect(w, canvasObject, "Corner",
                                  ui_test::Fixed({1, 1}, {1, 1}, {100, 60}, {-10, -10}));
        corner->AddComponent<platform::BoxShape>()->color = {0, 1, 0, 1};
        corner->AddComponent<platform::Button>();
    }
    // Runs one whole turn of the loop and reads the picture back through a file, overwritten on
    // each call. The save is checked with EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    render_test::Png Frame() {
        engine->PollEvents();
        engine->Step(1.0f / 60.0f);
        engine->Render();
        const std::string path = dir.str() + "/frame.png";
        EXPECT_TRUE(engine->renderer().SaveScreenshot(path));
        return render_test::LoadPng(path);
    }
};

// Cuts the position down to a whole pixel and compares red, green and blue only; alpha is left
// out. The position is in image pixels, so callers scale window coordinates first.
void ExpectColour(const render_test::Png& png, glm::vec2 at, glm::ivec3 want, const std::string& where) {
    const glm::ivec4 got = png.At(static_cast<int>(at.x), static_cast<int>(at.y));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 8) << where << " channel " << i;
}

TEST_F(WindowLayoutTest, PlayAreaAndCornerButtonFollowTheWindow) {
    struct Case {
        glm::ivec2 window;
        PlayArea area;
    };
    // Expected areas worked by hand: at height 720 the width is 720 * 9 / 16 = 405 and the left
    // edge (1280 - 405) / 2 = 437.5, cut to 437. The square gives 225 and 87 the same way. 450 /
    // 1000 = 0.45 is below 0.5625, so the last area is the whole window.
    const Case cases[] = {
        {{1280, 720}, {{437, 0}, {405, 720}}},  // wide: bars either side
        {{400, 400}, {{87, 0}, {225, 400}}},    // the smallest square we promise
        {{450, 1000}, {{0, 0}, {450, 1000}}},   // narrower than the play shape: all of it
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.window.x) + "x" + std::to_string(c.window.y);
        engine->window()->SetSize(c.window.x, c.window.y);
        // Fatal, because every later position is worked out from this size.
        ASSERT_EQ(engine->screenWidth(), c.window.x) << name;
        ASSERT_EQ(engine->screenHeight(), c.window.y) << name;
        EXPECT_EQ(engine->playArea(), c.area) << name;
        Frame();  // the X server resizes the drawable between frames: the first one after reads black
        const render_test::Png png = Frame();
        ASSERT_EQ(png.width, engine->window()->drawableWidth()) << name;
        // The screenshot is in drawable pixels, which can outnumber window units on a dense
        // display. Layout and hit tests stay in window units, and only the colour samples are
        // multiplied by px.
        const float sx = static_cast<float>(png.width) / static_cast<float>(c.window.x);
        const float sy = static_cast<float>(png.height) / static_cast<float>(c.window.y);
        const glm::vec2 px(sx, sy);

        // The button's rectangle in window pixels: in the play area's top-right corner, its two gaps
        // to the edges equal (both are the same 10 canvas units).
        const platform::UiRect r = corner->GetComponent<platform::RectTransform>()->ScreenRect();
        // ScreenRect has y growing upwards and the window has it growing downwards, so the
        // top-left corner is made of min.x and max.y.
        const glm::vec2 topLeft = engine->ui().ToWindow({r.min.x, r.max.y});
        const glm::vec2 bottomRight = engine->ui().ToWindow({r.max.x, r.min.y});
        // At a canvas scale of 0.75 both gaps would be 7.5 and the button 75 wide. The scale
        // cancels out in width / gap, so the ratio of 10 below holds for every window size.
        const float rightGap = c.area.origin.x + c.area.size.x - bottomRight.x;
        const float topGap = topLeft.y - c.area.origin.y;
        EXPECT_GT(rightGap, 0.0f) << name;
        EXPECT_NEAR(rightGap, topGap, 0.5f) << name;
        EXPECT_NEAR((bottomRight.x - topLeft.x) / rightGap, 10.0f, 0.1f)
            << name << ": 100 units wide, 10 off";
        const glm::vec2 centre = (topLeft + bottomRight) * 0.5f;
        EXPECT_EQ(engine->ui().HitTest(centre).object, corner) << name;
        // Halfway between the button and the play area's edge nothing may be hit, which catches a
        // click area that is shifted or too wide.
        EXPECT_FALSE(engine->ui().HitTest({bottomRight.x + rightGap * 0.5f, centre.y})) << name;

        ExpectColour(png, centre * px, kButton, name + " button");
        ExpectColour(png, (c.area.origin + c.area.size * 0.5f) * px, kWall, name + " play area");
        // The tall window has no bars to sample. In the wide one the samples fall at x = 218.5 and
        // 1061.5, the middle of each bar, well clear of the play area from 437 to 842.
        if (c.area.origin.x > 0) {
            ExpectColour(png, glm::vec2(c.area.origin.x * 0.5f, c.window.y * 0.5f) * px, kSky,
                         name + " left bar");
            ExpectColour(png, glm::vec2(c.window.x - c.area.origin.x * 0.5f, c.window.y * 0.5f) * px, kSky,
                         name + " right bar");
        }
    }
}

TEST_F(WindowLayoutTest, FullScreenAndBackKeepsTheWindowedSize) {
    engine->window()->SetSize(600, 700);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    engine->PollEvents();
    if (!engine->window()->fullscreen()) GTEST_SKIP() << "this display refuses full screen";
    EXPECT_EQ(engine->window()->windowedSize(), glm::ivec2(600, 700));
    // The window covers the display, granted by a window manager or, with none (a bare X server, as
    // here under xvfb-run), filled by hand.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    for (int i = 0; i < 100 && engine->screenWidth() != display.w; ++i) {
        engine->PollEvents();
        SDL_Delay(10);
    }
    EXPECT_EQ(engine->screenWidth(), display.w);
    EXPECT_EQ(engine->screenHeight(), display.h);
    if (const glm::ivec2 server = window_test::ServerWindowSize(); server != glm::ivec2(0, 0)) {
        EXPECT_EQ(server, glm::ivec2(display.w, display.h)) << "the X server's own size of the window";
    }
    EXPECT_EQ(engine->window()->windowedSize(), glm::ivec2(600, 700));
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    engine->PollEvents();
    EXPECT_FALSE(engine->window()->fullscreen());
    EXPECT_EQ(engine->window()->windowedSize(), glm::ivec2(600, 700));
    EXPECT_EQ(engine->screenWidth(), 600);
    EXPECT_EQ(engine->screenHeight(), 700);
}

// Losing the focus, or being hidden (minimized; a browser tab in the background, which loses no focus in
// every browser), pauses; a tap resumes; the next time it pauses again.
TEST_F(WindowLayoutTest, LosingTheFocusOrBeingHiddenPausesTheGameEachTime) {
    const auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    const auto windowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        push(e);
    };
    const auto frame = [&] {
        engine->PollEvents();
        engine->Step(1.0f / 60.0f);
    };
    for (const auto& [away, back] : {std::pair{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                     std::pair{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(testing::Message() << "window event " << away << ", time " << time);
            windowEvent(away);
            frame();
            EXPECT_TRUE(engine->pause().paused());
            EXPECT_EQ(engine->pause().reason(), platform::Pause::Reason::FocusLost);
            windowEvent(back);
            frame();
            EXPECT_TRUE(engine->pause().paused()) << "coming back waits for the player";
            for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event click{};
                click.type = type;
                click.button.button = SDL_BUTTON_LEFT;
                click.button.x = 270;
                click.button.y = 700;
                push(click);
            }
            frame();
            EXPECT_FALSE(engine->pause().paused()) << "a tap resumes";
        }
    }
}

TEST_F(WindowLayoutTest, TheSizeIsRememberedForTheNextRunBesideOtherSettings) {
    engine.reset();
    dir.Write("data/settings.json", R"({"ads": false, "music": false})");
    engine = Open(/*remember=*/true);
    ASSERT_NE(engine->window(), nullptr);
    EXPECT_EQ(engine->screenWidth(), 540) << "no size stored yet: the default";
    engine->window()->SetSize(700, 500);
    engine.reset();
    const auto stored = platform::SettingsFile::Load(dir.str() + "/data");
    EXPECT_EQ(stored.windowSize(), glm::ivec2(700, 500));
    EXPECT_TRUE(stored.adsOff());
    EXPECT_FALSE(stored.values().contains("music")) << "a key the game does not own is not written back";
    engine = Open(/*remember=*/true);
    EXPECT_EQ(engine->screenWidth(), 700);
    EXPECT_EQ(engine->screenHeight(), 500);
}

}  // namespace
