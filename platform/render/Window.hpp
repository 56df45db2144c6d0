// The SDL2 window with its OpenGL 3.3 core context and the world renderer. Portrait 540x960 logical
// pixels by default, resizable and high-DPI aware (the GL drawable may have more pixels than the
// window's logical size). Pumps SDL events into the engine's input. Main thread only.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace platform {

class Engine;
class Input;
class Renderer;
struct EngineConfig;

class Window {
public:
    // Opens the window; nullptr (after logging) when no display or no GL 3.3 context is available.
    static std::unique_ptr<Window> Open(const EngineConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    // Handles pending events; false once the window was asked to close.
    bool PollEvents(Engine& engine);
    void Present();
    // Swap interval 1 waits for the display; 0 draws as fast as it can. Silently kept when refused.
    void SetVsync(bool on);

    // Logical size (what pointer positions and the UI use).
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    bool Create(const EngineConfig& config);
    void UpdateSizes();
    // Pointer positions in logical pixels with a top-left origin.
    void Forward(const SDL_Event& e, Input& input) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<Renderer> renderer_;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
