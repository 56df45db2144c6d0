// The SDL2 window with its GL context (OpenGL 3.3 core on desktops, OpenGL ES 3.0 in a browser, where
// the window is the page's canvas), and the event pump that feeds input. Portrait 540x960 logical
// pixels by default, resizable and high-DPI aware (the GL drawable may have more pixels than the
// window's logical size). Shrunk at start to fit a smaller display; F11 toggles full screen. One finger
// at a time is the pointer: the others touching meanwhile press nothing. Hidden (minimized, or a
// browser tab in the background) counts as a lost focus. Knows nothing of the renderer drawing into it.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/window/WindowHost.hpp"

struct SDL_Window;
union SDL_Event;

namespace platform {

class Input;

struct WindowDesc {
    const char* title = "rangeline";
    int width = 540;  // logical pixels
    int height = 960;
    // Scale the size down (keeping its shape) when the display cannot show all of it.
    bool fitDisplay = HostFitsWindowToDisplay();
    GlContextKind context = HostGlContext();
};

class Window {
public:
    // Opens the window with its context current; nullptr (after logging) when no display or no context
    // of the kind asked for is available.
    static std::unique_ptr<Window> Open(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands pending presses, touches and keys to `input`; false once the window was asked to close.
    bool PollEvents(Input& input);
    void Present();
    // Swap interval 1 waits for the display; 0 draws as fast as it can. Silently kept when refused.
    void SetVsync(bool on);

    // Full screen on the window's display and back to the size it had before. Without a window manager
    // to grant it (a bare X server), the window fills the display itself: borderless, over all of it.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Asks for a new logical size (leaves full screen first); sizes are read back at once.
    void SetSize(int width, int height);
    // The last logical size outside full screen: what a next run should open with.
    glm::ivec2 windowedSize() const { return windowed_; }

    // Logical size (what pointer positions and the UI use).
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels of the GL drawable, kept up to date as the window is resized.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    Window() = default;
    bool Create(const WindowDesc& desc);
    void UpdateSizes();
    // Full screen by hand: borderless, at the display's origin and size; and back.
    void FillDisplay();
    void LeaveFill();
    // Pointer positions in logical pixels with a top-left origin.
    void Forward(const SDL_Event& e, Input& input);
    // The first finger down is the pointer until it lifts; false for the others.
    bool IsPointerFinger(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    int width_ = 0, height_ = 0;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    glm::ivec2 windowed_{0, 0};
    glm::ivec2 fullscreenSize_{0, 0};
    bool fullscreen_ = false;
    bool leavingFullscreen_ = false;
    bool filled_ = false;                 // full screen by hand (FillDisplay)
    glm::ivec2 windowedAt_{0, 0};         // where the window stood before it filled the display
    std::optional<std::int64_t> finger_;  // the touch that is the pointer now
};

}  // namespace platform
