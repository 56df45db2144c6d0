/*
 * Opens an SDL window with a GL context, keeps its logical and drawable sizes current, switches
 * full screen and turns SDL events into calls on Input. Open must succeed before anything else is
 * used, as the other methods work on the window it creates. PollEvents drives the rest: size
 * events lead to UpdateSizes, F11 to SetFullscreen, and every event then goes through Forward. The
 * size to return to after full screen lives in windowed_, which UpdateSizes guards with
 * fullscreen_ and leavingFullscreen_, so the order in which those flags are set matters.
 */
#include "platform/window/Window.hpp"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/input/Input.hpp"
#include "platform/render/gl/GlApi.hpp"
#include "platform/window/PlayArea.hpp"

namespace platform {

namespace {

// With no display to reach, SDL falls back on a driver that draws nowhere: the game would run unseen at
// full speed. Only a driver asked for by name (SDL_VIDEODRIVER) may be one of those.
bool OnRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name may be null, which std::string must not be built from.
    const std::string name = driver ? driver : "";
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || (name != "offscreen" && name != "dummy")) return true;
    spdlog::error(
        "window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with "
        "--headless to play without a window");
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDesc& desc) {
    std::unique_ptr<Window> w(new Window());
    // On failure the unique_ptr destroys the half-built window, and the destructor releases
    // whatever Create had reached.
    if (!w->Create(desc)) return nullptr;
    return w;
}

bool Window::Create(const WindowDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("window: no video device ({}); is a display available?", SDL_GetError());
        return false;
    }
    // Set right after the subsystem starts, so that each later failure still has its matching
    // SDL_QuitSubSystem in the destructor.
    videoStarted_ = true;
    if (!OnRealDisplay()) return false;
    const bool es = desc.context == GlContextKind::Es30;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 size{std::max(desc.width, 1), std::max(desc.height, 1)};
    SDL_Rect usable{};
    // If the bounds cannot be read, the requested size stands. A 540x960 window on a display with
    // 1280x720 usable pixels opens at 405x720.
    if (desc.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const glm::ivec2 fitted = FitWindowToDisplay(size, {usable.w, usable.h});
        if (fitted != size)
            spdlog::info("window: {}x{} does not fit the {}x{} display; opening at {}x{}", size.x, size.y,
                         usable.w, usable.h, fitted.x, fitted.y);
        size = fitted;
    }
    window_ =
        SDL_CreateWindow(desc.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window_) {
        spdlog::error("window: cannot open a window: {}", SDL_GetError());
        return false;
    }
    // Creating the context also makes it current, which SetVsync and the glGetString calls below
    // depend on.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        spdlog::error("window: no {} context: {}", es ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError());
        return false;
    }
    SetVsync(true);
    UpdateSizes();
    WatchHost();
    spdlog::debug("window: {} on {}, window {}x{}, drawable {}x{}",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width_, height_, drawableWidth_,
                  drawableHeight_);
    return true;
}

// Whoever drew through the context has released its GL objects by now (the engine drops its renderer
// first).
Window::~Window() {
    // Released in the reverse order of creation. Each step is checked because Create may have
    // stopped part way.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        spdlog::debug("window: swap interval refused: {}", SDL_GetError());
}

void Window::UpdateSizes() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // The drawable size stays at least 1 x 1, whatever SDL reports.
    drawableWidth_ = std::max(drawableWidth_, 1);
    drawableHeight_ = std::max(drawableHeight_, 1);
    const glm::ivec2 now{width_, height_};
    // Leaving full screen, the display's size is still reported for a while (the X server and window
    // manager answer later); it is not a size the player chose.
    if (leavingFullscreen_ && now == fullscreenSize_) return;
    leavingFullscreen_ = false;
    if (!fullscreen_) windowed_ = now;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // A window that filled the display by hand was never full screen to SDL, so it has to be
    // restored by hand too.
    if (!on && filled_) return LeaveFill();
    // SDL's full screen is a request to the window manager; with none, it would only believe it.
    if (on && !HostGrantsFullscreen(window_)) return FillDisplay();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // A refusal returns before any flag changes, so fullscreen() keeps telling the old state.
        spdlog::warn("window: cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Has to change before UpdateSizes runs: on entering, it stops the display's size from
    // overwriting windowed_.
    fullscreen_ = on;
    if (on) {
        UpdateSizes();
        fullscreenSize_ = {width_, height_};
        return;
    }
    // Set before the sizes are read back, because that first reading may still be the full-screen
    // size.
    leavingFullscreen_ = true;
    SDL_SetWindowSize(window_, windowed_.x, windowed_.y);
    UpdateSizes();
}

void Window::FillDisplay() {
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    // Without a known display nothing has been touched yet, and the window stays as it was.
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
    spdlog::debug("window: no window manager to grant full screen; filling the {}x{} display", display.w,
                  display.h);
    // The position is saved before the window moves, for LeaveFill to put it back.
    SDL_GetWindowPosition(window_, &windowedAt_.x, &windowedAt_.y);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    filled_ = true;
    // As in SetFullscreen, this comes before UpdateSizes so that windowed_ keeps the size to
    // return to.
    fullscreen_ = true;
    UpdateSizes();
    fullscreenSize_ = {width_, height_};
}

void Window::LeaveFill() {
    filled_ = false;
    fullscreen_ = false;
    leavingFullscreen_ = true;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    // windowed_ still holds the size from before the fill, since UpdateSizes leaves it alone while
    // fullscreen_ is set.
    SDL_SetWindowSize(window_, windowed_.x, windowed_.y);
    SDL_SetWindowPosition(window_, windowedAt_.x, windowedAt_.y);
    UpdateSizes();
}

void Window::SetSize(int width, int height) {
    // Does nothing when the window is not full screen. Otherwise the old windowed size is restored
    // first and then replaced by the new one.
    SetFullscreen(false);
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
    UpdateSizes();
}

bool Window::PollEvents(Input& input) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // A quit request does not stop the loop; the events queued behind it are still delivered
        // before false is returned.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateSizes();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
            input.FocusChanged(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        // A page's tab in the background, or a phone's browser left for another app, loses no focus
        // in every browser, but is hidden.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN))
            input.FocusChanged(e.window.event == SDL_WINDOWEVENT_SHOWN);
        // Key repeats are skipped, or holding F11 would flip back and forth. The key press still
        // reaches `input` through Forward.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            SetFullscreen(!fullscreen_);
        Forward(e, input);
    }
    return open;
}

// Changes finger_ as well as answering, so it is to be called once per event. Say finger 1 lands,
// then finger 2: the second is refused. When finger 1 lifts, its release still returns true and
// frees the place, but finger 2 stays ignored until it lifts and lands again.
bool Window::IsPointerFinger(const SDL_Event& e) {
    const std::int64_t id = e.tfinger.fingerId;
    if (e.type == SDL_FINGERDOWN) {
        if (finger_) return false;
        finger_ = id;
        return true;
    }
    // An empty finger_ differs from any id, so moves and lifts with no pointer finger down are
    // refused too.
    if (finger_ != id) return false;
    if (e.type == SDL_FINGERUP) finger_.reset();
    return true;
}

void Window::Forward(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; their mouse copies would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 p(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.PointerDown(p);
            else
                input.PointerUp(p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // A second finger landing while the first still touches would fire a second shot.
            if (!IsPointerFinger(e)) return;
            // SDL gives touch positions as fractions of the window, so they are scaled to logical
            // pixels to match the mouse: (0.5, 0.25) in a 540x960 window is (270, 240).
            const glm::vec2 p(e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_));
            if (e.type == SDL_FINGERDOWN)
                input.PointerDown(p);
            else
                input.PointerUp(p);
            return;
        }
        case SDL_MOUSEMOTION:
            // Only drags matter (the wheel says where it turned); hovering would flood recordings.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            input.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return;
        case SDL_FINGERMOTION:
            if (!IsPointerFinger(e)) return;
            input.PointerMove(
                {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
            return;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its turn with the opposite sign; negating it gives both
            // settings the same direction, so a flipped -1 arrives as 1.
            const float notches = static_cast<float>(e.wheel.y);
            input.Wheel({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)},
                        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            return;
        }
        case SDL_KEYDOWN:
            // Repeats are dropped, so a held key gives one KeyDown until its KeyUp.
            if (!e.key.repeat) input.KeyDown(e.key.keysym.sym);
            return;
        case SDL_KEYUP:
            input.KeyUp(e.key.keysym.sym);
            return;
        default:
            return;
    }
}

void Window::Present() {
    // With a swap interval of 1 this call may wait for the display, which then paces the loop that
    // calls it.
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
