// The window hands presses, touches, drags, wheel turns and keys to the engine's input in logical pixels with
// a top-left origin, drops the mouse copies SDL makes of touches and the fingers beyond the first, and
// reports a close request.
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
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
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

// Drags and the wheel, which scroll lists read: moves of the held button carry the pointer, hovering and
// touch copies are dropped, the wheel tells where it turned, a flipped wheel counts the way it was
// turned.
TEST_F(WindowInputTest, MovesAndWheelTurnsReachInput) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = 40;
    move.motion.y = 50;
    Push(move);
    Pump();
    EXPECT_EQ(input().pointerPosition(), glm::vec2(40, 50));
    for (const auto& [which, state] :
         {std::pair<Uint32, Uint32>{SDL_TOUCH_MOUSEID, SDL_BUTTON_LMASK}, {0, 0}}) {
        move.motion.which = which;
        move.motion.state = state;
        move.motion.x = 1;
        Push(move);
        Pump();
        EXPECT_EQ(input().pointerPosition(), glm::vec2(40, 50));
    }

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.mouseX = 7;
    wheel.wheel.mouseY = 9;
    Push(wheel);
    Pump();
    EXPECT_FLOAT_EQ(input().wheelDelta(), 2.0f);
    EXPECT_EQ(input().wheelPosition(), glm::vec2(7, 9));
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Pump();
    EXPECT_FLOAT_EQ(input().wheelDelta(), -2.0f);
    Pump();
    EXPECT_FLOAT_EQ(input().wheelDelta(), 0.0f) << "a turn counts in one frame only";
}

// One tap, one shot: a second finger landing while the first still touches presses nothing, moves
// nothing and releases nothing; once the first lifts, the next finger down is a tap of its own.
TEST_F(WindowInputTest, OnlyTheFirstFingerDownIsThePointer) {
    const int taps = input().worldTapCount();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);
    Pump();
    EXPECT_EQ(input().worldTapCount(), taps + 1) << "two fingers landing together fire once";
    EXPECT_EQ(input().pressPosition(), glm::vec2(16, 16));
    Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    Pump();
    EXPECT_TRUE(input().pointerHeld()) << "the second finger's lift releases nothing";
    EXPECT_EQ(input().pointerPosition(), glm::vec2(16, 16));
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    Pump();
    EXPECT_EQ(input().worldTapCount(), taps + 1) << "a third finger while the first holds";
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    Pump();
    EXPECT_EQ(input().pointerPosition(), glm::vec2(32, 16)) << "the first finger drags";
    Finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    Pump();
    EXPECT_FALSE(input().pointerHeld());
    Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    Pump();
    EXPECT_EQ(input().worldTapCount(), taps + 2) << "a new touch after all lifted";
}

TEST_F(WindowInputTest, CloseRequestEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(engine->PollEvents());
}

}  // namespace
