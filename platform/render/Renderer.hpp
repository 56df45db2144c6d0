// Draws a world through one backend: gathers the frame's RenderList from the world in a single walk,
// with the aspect of the viewport it is drawn in, and hands it to the backend (GL in a window, NullBackend
// headless). Owned by the Engine. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.hpp"

namespace platform {

class UiPainter;
class World;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Pixels of the drawable, passed on to the backend; at least 1 x 1. The viewport becomes all of it.
    void SetDrawableSize(int width, int height);
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // Where in the drawable the world and UI go (bottom-left origin), clamped to the drawable; the rest
    // shows the sky.
    void SetViewport(int x, int y, int width, int height);
    int viewportWidth() const { return viewport_[2]; }
    int viewportHeight() const { return viewport_[3]; }

    // The world as its main camera sees it, drawn by the backend.
    void DrawWorld(World& world);
    // Writes the last presented frame as a PNG; false (after logging) when the backend cannot.
    bool SaveScreenshot(const std::string& path) { return backend_->SaveScreenshot(path); }

    const RenderStats& lastStats() const { return backend_->lastStats(); }
    // What the UI draws through after the world; null when the backend shows no UI.
    UiPainter* uiPainter() { return backend_->uiPainter(); }
    RenderBackend& backend() { return *backend_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    int width_ = 1, height_ = 1;
    int viewport_[4] = {0, 0, 1, 1};
};

}  // namespace platform
