/*
 * Opens an SDL window with a GL context, feeds its events to the engine's input and swaps its
 * buffers. Create builds the pieces in order of dependence: video, window, context, renderer. The
 * destructor takes down in reverse whatever was made, so a Create that stops halfway needs no
 * cleanup of its own. Two sizes are kept apart: pointer positions use the logical window size,
 * while the renderer gets the drawable's pixels. PollEvents refreshes both on a resize before
 * later events are forwarded.
 */
#include "platform/render/Window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "platform/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Renderer.hpp"

namespace platform {

std::unique_ptr<Window> Window::Open(const EngineConfig& config) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<Window> w(new Window());
    if (!w->Create(config)) return nullptr;
    return w;
}

bool Window::Create(const EngineConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("render: no video device ({}); is a display available?", SDL_GetError());
        return false;
    }
    // Set only after the start succeeded, so the destructor's quit matches a start that really
    // happened.
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("rangeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!window_) {
        spdlog::error("render: cannot open a window: {}", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        spdlog::error("render: no OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just set.
    SetVsync(true);
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->ok()) spdlog::error("render: shaders failed to build; the world will not be drawn");
    UpdateSizes();
    spdlog::debug("render: {} on {}, window {}x{}, drawable {}x{}",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width_, height_,
                  renderer_->drawableWidth(), renderer_->drawableHeight());
    return true;
}

Window::~Window() {
    renderer_.reset();  // its GL objects go while the context still exists
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        spdlog::debug("render: swap interval refused: {}", SDL_GetError());
}

void Window::UpdateSizes() {
    // On a display with twice the pixels, a 540x960 window has a 1080x1920 drawable.
    SDL_GetWindowSize(window_, &width_, &height_);
    int drawW = 0, drawH = 0;
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    renderer_->SetDrawableSize(drawW, drawH);
}

bool Window::PollEvents(Engine& engine) {
    SDL_Event e;
    bool open = true;
    // Empties the queue even after a quit event, so the input still sees what followed it.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateSizes();
        Forward(e, engine.input());
    }
    return open;
}

void Window::Forward(const SDL_Event& e, Input& input) const {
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
            // SDL gives finger positions as fractions of the window: x 0.5 in a window 540 wide is
            // 270, the same units as the mouse.
            const glm::vec2 p(e.tfinger.x * static_cast<float>(width_),
                              e.tfinger.y * static_cast<float>(height_));
            if (e.type == SDL_FINGERDOWN)
                input.PointerDown(p);
            else
                input.PointerUp(p);
            return;
        }
        case SDL_KEYDOWN:
            // A held key sends repeated downs; only the first counts as a press.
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
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
