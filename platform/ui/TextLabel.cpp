/*
 * Lays out UTF-8 text in a rectangle and draws it as glyph quads from a font atlas. Paint settles
 * the font size, breaks the text into lines, finds where each baseline starts and then walks the
 * glyphs with a pen. PreferredSize also goes through DrawnFontSize, so measuring and drawing
 * follow the same shrinking rule. Layout works in canvas units, while glyph boxes come in raster
 * pixels and are converted as the quads are built.
 */
#include "platform/ui/TextLabel.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/codec/Utf8.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiPainter.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

namespace {

// Pen position of each line's start on its baseline, in the label's local space.
std::vector<glm::vec2> LineOrigins(const std::vector<TextLine>& lines, const Font::Metrics& m,
                                   const UiRect& box, TextLabel::Align align,
                                   TextLabel::VerticalAlign valign) {
    // Descent is negative, so subtracting it adds to the height. With ascent 24, descent -8 and
    // lineHeight 40, three lines give 32 + 80 = 112; centred on y = 0, the top is 56 and the
    // baselines fall at 32, -8 and -48.
    const float block = (m.ascent - m.descent) + m.lineHeight * static_cast<float>(lines.size() - 1);
    float top = box.max.y;
    if (valign == TextLabel::VerticalAlign::Middle) top = box.center().y + block * 0.5f;
    if (valign == TextLabel::VerticalAlign::Bottom) top = box.min.y + block;
    std::vector<glm::vec2> origins;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = box.min.x;
        if (align == TextLabel::Align::Center) x = box.center().x - lines[i].width * 0.5f;
        if (align == TextLabel::Align::Right) x = box.max.x - lines[i].width;
        origins.push_back({x, top - m.ascent - m.lineHeight * static_cast<float>(i)});
    }
    return origins;
}

}  // namespace

void TextLabel::Fields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("color", color);
    v.Enum("align", align, {"Left", "Center", "Right"});
    v.Enum("verticalAlign", verticalAlign, {"Top", "Middle", "Bottom"});
    v("bold", bold);
    v("wrap", wrap);
    v("shrinkToFit", shrinkToFit);
    v("minFontSize", minFontSize);
}

Font* TextLabel::FindFont() const {
    UiSystem* ui = UiSystem::Of(world());
    return ui ? ui->fonts().Get(bold) : nullptr;
}

glm::vec2 TextLabel::RectSize() const {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    return rt ? rt->size() : glm::vec2(0.0f);
}

glm::vec2 TextLabel::PreferredSize() const {
    Font* font = FindFont();
    if (!font || fontSize <= 0.0f) return glm::vec2(0.0f);
    // The rectangle is looked up only when wrapping or shrinking depends on it.
    const glm::vec2 box = wrap || shrinkToFit ? RectSize() : glm::vec2(0.0f);
    return font->Measure(text, DrawnFontSize(*font, box), wrap ? box.x : 0.0f);
}

float TextLabel::DrawnFontSize(const Font& font, glm::vec2 box) const {
    if (!shrinkToFit || text.empty()) return fontSize;
    const float floor = std::clamp(minFontSize, 1.0f, fontSize);
    // Whole-pixel steps: the sizes a player can tell apart, and few measurements per label.
    float size = fontSize;
    // From 32 with a floor of 12 this tries 32, 31, 30 and so on, stopping at the first size that
    // fits. The floor itself is returned without being measured, so text may still overflow there.
    while (size > floor) {
        const glm::vec2 need = font.Measure(text, size, wrap ? box.x : 0.0f);
        if (need.x <= box.x && need.y <= box.y) break;
        size = std::max(floor, size - 1.0f);
    }
    return size;
}

void TextLabel::Paint(UiPaintContext& ctx, const UiSpace& space) {
    Font* font = ctx.ui.fonts().Get(bold);
    const float rasterScale = std::abs(space.scale.y) * ctx.painter.pixelDensity();
    if (!font || text.empty() || fontSize <= 0.0f || rasterScale <= 0.0f || space.scale.x == 0.0f ||
        color.a <= 0.0f)
        return;
    const float size = DrawnFontSize(*font, space.rect.size());
    const auto lines = font->BreakLines(DecodeUtf8(text), size, wrap ? space.rect.size().x : 0.0f);
    const auto origins = LineOrigins(lines, font->MetricsAt(size), space.rect, align, verticalAlign);
    // Glyphs are rasterized at the size they cover in the framebuffer, so scaled canvases and high-DPI
    // screens stay sharp.
    const int rasterPx = std::max(1, static_cast<int>(std::lround(size * rasterScale)));
    // Size 20 at a raster scale of 1.5 gives 30 raster pixels, so each is 20 / 30 of a unit and a
    // box 15 pixels wide spans 10 units.
    const float unitsPerRasterPx = size / static_cast<float>(rasterPx);

    std::vector<GlyphQuad> quads;
    // A full atlas is cleared while glyphs are fetched; the pass is then made again with fresh ones.
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads.clear();
        // The quads hold copies of atlas coordinates, which a clear makes stale; comparing the
        // generation before and after the pass shows whether one happened.
        const int generation = font->atlasGeneration();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            glm::vec2 pen = origins[l];
            const std::u32string& s = lines[l].text;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (i > 0) pen.x += font->Kerning(s[i - 1], s[i], size);
                const Font::AtlasGlyph& g = font->Glyph(s[i], rasterPx);
                if (!g.empty) {
                    const glm::vec2 a = space.ToScreen(pen + g.boxMin * unitsPerRasterPx);
                    const glm::vec2 b = space.ToScreen(pen + g.boxMax * unitsPerRasterPx);
                    // A negative scale swaps the corners, so min and max put them back in order.
                    quads.push_back({glm::min(a, b), glm::max(a, b), g.uvMin, g.uvMax});
                }
                pen.x += font->Advance(s[i], size);
            }
        }
        if (font->atlasGeneration() == generation) break;
    }
    // The texture is requested after the last Glyph call, so the upload includes the glyphs just
    // added.
    if (!quads.empty()) ctx.painter.DrawGlyphs(font->AtlasTexture(ctx.painter), quads, color);
}

}  // namespace platform
