/*
 * Turns the screen size into the scale and root rectangle that a canvas's children lay out in, and
 * registers the canvas with the world's UI system while it is enabled.
 */
#include "platform/ui/Canvas.hpp"

#include <cmath>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

void Canvas::Fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortOrder", sortOrder);
}

glm::vec2 Canvas::screenSize() const {
    const UiSystem* ui = UiSystem::Of(world());
    return ui ? ui->screenSize() : fallbackScreen;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const glm::vec2 screen = screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float t = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Screen 1080 by 960 against reference 540 by 960 gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(world())) ui->RemoveCanvas(*this);
}

UiSpace Canvas::RootSpace() const {
    const float s = scaleFactor();
    UiSpace space;
    space.scale = glm::vec2(s);
    // Dividing by the scale keeps rect times scale equal to the screen in pixels.
    space.rect = {{0.0f, 0.0f}, screenSize() / s};
    return space;
}

}  // namespace platform
