// The small 2D drawing interface the UI draws through, in screen pixels with a bottom-left origin.
// GlUiPainter implements it over OpenGL; tests record the calls. The UI never touches GL itself.
#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/ui/UiRect.hpp"

namespace platform {

// One glyph: a screen rectangle and the part of the atlas texture it shows.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class UiPainter {
public:
    virtual ~UiPainter() = default;

    // Frames one UI pass over a screen of this many pixels.
    virtual void Begin(glm::vec2 screenSize) = 0;
    virtual void End() = 0;
    // Framebuffer pixels per screen pixel in this pass (above 1 on high-DPI screens): glyphs are
    // rasterized that much finer, so text stays sharp.
    virtual float pixelDensity() const { return 1.0f; }
    // Limits the draws that follow to `rect` (screen pixels, bottom-left origin); nullptr lifts the limit.
    // Painters that cannot clip draw everything.
    virtual void SetClip(const UiRect* rect) { (void)rect; }

    // A rectangle, with rounded corners when `cornerRadius` > 0.
    virtual void FillRect(const UiRect& rect, const glm::vec4& color, float cornerRadius) = 0;
    // The ellipse inscribed in `rect`, filled from 12 o'clock clockwise over `fill` (0..1) of a turn;
    // `thickness` > 0 leaves a ring of that width (pixels) instead of a full disc.
    virtual void FillCircleSector(const UiRect& rect, float fill, float thickness,
                                  const glm::vec4& color) = 0;

    // Single-channel (coverage) textures for glyph atlases; 0 when the painter cannot make one.
    virtual unsigned CreateAlphaTexture(int width, int height, const std::uint8_t* pixels) = 0;
    virtual void UpdateAlphaTexture(unsigned texture, int width, int height, const std::uint8_t* pixels) = 0;
    virtual void DrawGlyphs(unsigned texture, std::span<const GlyphQuad> quads, const glm::vec4& color) = 0;
};

}  // namespace platform
