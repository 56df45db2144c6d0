// The window hands presses, touches and keys to the engine's input in logical pixels with a top-left
// origin, drops the mouse copies SDL makes of touches, and reports a close request.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "tests/platform/window/WindowedEngine.hpp"

namespace {

class WindowInputTest : public window_test::WindowedEngineTest {
protected:
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    bool Pump() {
        const bool open = engine->PollEvents();
        engine->Step(1.0f / 60.0f);
        return open;
    }
    platform::Input& input() { return engine->input(); }
};

TEST_F(WindowInputTest, PressesTouchesAndKeysReachInput) {
    EXPECT_EQ(engine->screenWidth(), kSize);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_TRUE(Pump());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(10, 20));
    Mouse(SDL_MOUSEBUTTONUP, 12, 22);
    Pump();
    EXPECT_FALSE(input().pointerHeld());
    const int taps = input().worldTapCount();

    Mouse(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    Pump();
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(input().worldTapCount(), taps);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    Pump();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(16, 32));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    Push(key);
    Pump();
    EXPECT_TRUE(input().GetKeyDown(SDLK_SPACE));
    key.type = SDL_KEYUP;
    Push(key);
    Pump();
    EXPECT_FALSE(input().GetKey(SDLK_SPACE));
}

TEST_F(WindowInputTest, CloseRequestEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(engine->PollEvents());
}

}  // namespace
