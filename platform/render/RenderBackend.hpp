// The seam between a frame's draw list and what draws it: GlBackend in a window, NullBackend in
// headless runs and tests. A backend is handed a gathered RenderList and never walks the world itself.
// Main thread only.
#pragma once

#include <string>

namespace platform {

struct RenderList;
class UiPainter;

struct RenderStats {
    // Draw calls issued; the null backend counts one per draw item it was handed.
    int drawCalls = 0;
    int particles = 0;
    // Triangles of the models drawn, and draw items left out wholly outside the view or past the fog.
    long triangles = 0;
    int culled = 0;
    // Draw items shown (however many draws they were merged into), and the vertices moved and coloured
    // on the CPU for merged draws this frame.
    int models = 0;
    long streamedVertices = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Pixels to draw into, at least 1 x 1 (may exceed the window's logical size on high-DPI screens).
    virtual void SetDrawableSize(int width, int height) = 0;
    // The part of the drawable the world and the UI are drawn in (drawable pixels, bottom-left origin);
    // what lies outside shows only the sky. Reset to the whole drawable by SetDrawableSize.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Draws one frame of the world, before the UI pass. `list` is the caller's and lives for the call.
    virtual void Draw(const RenderList& list) = 0;
    // Writes the last presented frame as a PNG; false (after logging) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual const RenderStats& lastStats() const = 0;
    // What the UI draws through after the world; null when this backend shows no UI.
    virtual UiPainter* uiPainter() = 0;
};

}  // namespace platform
