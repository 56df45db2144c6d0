/*
 * Keeps the drawable size and the viewport inside it, and turns each world into a render list
 * whose aspect is the viewport's before the backend draws it; resizing the drawable throws away
 * any earlier viewport.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>

#include "platform/render/RenderList.hpp"

namespace platform {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    backend_->SetDrawableSize(width_, height_);
}

Renderer::~Renderer() = default;

void Renderer::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    backend_->SetDrawableSize(width_, height_);
    viewport_[0] = viewport_[1] = 0;
    viewport_[2] = width_;
    viewport_[3] = height_;
}

void Renderer::SetViewport(int x, int y, int width, int height) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // The clamped origin leaves at least one pixel, so the bounds stay ordered: in a drawable 100
    // wide, x 150 becomes 99 and w becomes 1.
    const int w = std::clamp(width, 1, width_ - x);
    const int h = std::clamp(height, 1, height_ - y);
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = w;
    viewport_[3] = h;
    backend_->SetViewport(x, y, w, h);
}

void Renderer::DrawWorld(World& world) {
    const RenderList list =
        CollectRenderList(world, static_cast<float>(viewport_[2]) / static_cast<float>(viewport_[3]));
    backend_->Draw(list);
}

}  // namespace platform
