// The headless backend: takes the same draw lists as the GL one and draws nothing. It counts what it
// was handed and keeps the last list, so tests see what the renderer passes on without a display.
#pragma once

#include <array>

#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderList.hpp"

namespace platform {

class NullBackend final : public RenderBackend {
public:
    void SetDrawableSize(int width, int height) override;
    void SetViewport(int x, int y, int width, int height) override { viewport_ = {x, y, width, height}; }
    void Draw(const RenderList& list) override;
    // There are no pixels to write: logs why and returns false.
    bool SaveScreenshot(const std::string& path) override;
    const RenderStats& lastStats() const override { return stats_; }
    UiPainter* uiPainter() override { return nullptr; }

    // The list of the last Draw. Its pointers are the world's: read it before the world changes.
    const RenderList& lastList() const { return last_; }
    int framesDrawn() const { return frames_; }
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    // x, y, width, height of the last SetViewport (or the whole drawable).
    const std::array<int, 4>& viewport() const { return viewport_; }

private:
    RenderList last_;
    RenderStats stats_;
    int frames_ = 0;
    int width_ = 1, height_ = 1;
    std::array<int, 4> viewport_{0, 0, 1, 1};
};

}  // namespace platform
