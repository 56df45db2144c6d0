// Placeholder until the render module lands: the SDL window with its GL context and renderer.
#pragma once

#include <memory>

namespace platform {

class Engine;
class Renderer;
struct EngineConfig;

class Window {
public:
    // Opens the window; nullptr (after logging) when no display is available.
    static std::unique_ptr<Window> Open(const EngineConfig&) { return nullptr; }
    Renderer& renderer() { return *renderer_; }
    bool PollEvents(Engine&) { return true; }
    void Present() {}
    int width() const { return 0; }
    int height() const { return 0; }

private:
    Renderer* renderer_ = nullptr;
};

}  // namespace platform
