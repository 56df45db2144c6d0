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
}

void Renderer::DrawWorld(World& world) {
    const RenderList list =
        CollectRenderList(world, static_cast<float>(width_) / static_cast<float>(height_));
    backend_->Draw(list);
}

}  // namespace platform
