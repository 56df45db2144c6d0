/*
 * Stands in for a real renderer by copying each list it is handed and deriving its counters from
 * the list's sizes.
 */
#include "platform/render/NullBackend.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/fx/ParticleEmitter.hpp"

namespace platform {

void NullBackend::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // Replaces an earlier SetViewport, so a custom viewport has to be set again after a resize.
    viewport_ = {0, 0, width_, height_};
}

void NullBackend::Draw(const RenderList& list) {
    last_ = list;
    // Cleared per frame; fields not filled below stay at zero.
    stats_ = {};
    stats_.drawCalls = static_cast<int>(list.opaque.size() + list.blended.size());
    stats_.models = stats_.drawCalls;
    for (const ParticleEmitter* fx : list.particles) stats_.particles += static_cast<int>(fx->liveCount());
    ++frames_;
}

bool NullBackend::SaveScreenshot(const std::string& path) {
    spdlog::error("render: screenshot {}: a headless run draws no pixels; run with a window", path);
    return false;
}

}  // namespace platform
