// The SDL2 window with its OpenGL 3.3 core context, and the event pump that feeds input. Portrait
// 540x960 logical pixels by default, resizable and high-DPI aware (the GL drawable may have more pixels
// than the window's logical size). Knows nothing of the renderer drawing into it. Main thread only.
#pragma once

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace platform {

class Input;

struct WindowDesc {
    const char* title = "rangeline";
    int width = 540;  // logical pixels
    int height = 960;
};

class Window {
public:
    // Opens the window with its context current; nullptr (after logging) when no display or no GL 3.3
    // context is available.
    static std::unique_ptr<Window> Open(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands pending presses, touches and keys to `input`; false once the window was asked to close.
    bool PollEvents(Input& input);
    void Present();
    // Swap interval 1 waits for the display; 0 draws as fast as it can. Silently kept when refused.
    void SetVsync(bool on);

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
    // Pointer positions in logical pixels with a top-left origin.
    void Forward(const SDL_Event& e, Input& input) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    int width_ = 0, height_ = 0;
    int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace platform
