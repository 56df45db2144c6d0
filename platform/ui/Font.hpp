// A TrueType font read with stb_truetype: metrics and line breaking for layout (headless runs too), and a
// glyph atlas (one coverage texture) filled on demand at the pixel sizes text is drawn at.
// Fonts holds the two faces the UI uses, DejaVu Sans and DejaVu Sans Bold, loaded on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class UiPainter;

struct TextLine {
    std::u32string text;
    float width = 0.0f;
};

class Font {
public:
    // nullptr (logged) when the file cannot be read or is not a TrueType font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Metrics {
        float ascent = 0.0f;   // above the baseline, positive
        float descent = 0.0f;  // below the baseline, negative
        float lineHeight = 0.0f;
    };
    // `pixelSize` is the height from the lowest descender to the highest ascender.
    Metrics MetricsAt(float pixelSize) const;
    // Advance of a line of code points, kerning included.
    float LineWidth(std::u32string_view text, float pixelSize) const;
    // Lines split at '\n' and, when `wrapWidth` > 0, at spaces so that each fits that width (a single word
    // longer than the width stays whole).
    std::vector<TextLine> BreakLines(std::u32string_view text, float pixelSize, float wrapWidth = 0.0f) const;
    // Width of the widest line and the height of all lines.
    glm::vec2 Measure(std::string_view utf8, float pixelSize, float wrapWidth = 0.0f) const;

    float Advance(char32_t a, float pixelSize) const;
    float Kerning(char32_t a, char32_t b, float pixelSize) const;

    // A glyph in the atlas: its bitmap box relative to the pen on the baseline (y up, raster pixels) and
    // its atlas coordinates. `empty` for blanks such as spaces.
    struct AtlasGlyph {
        glm::vec2 boxMin{0.0f};
        glm::vec2 boxMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        bool empty = true;
    };
    // Rasterizes the glyph at `rasterPx` on first use. When the atlas is full it is cleared and
    // `atlasGeneration()` moves on: glyphs fetched before then must be fetched again.
    const AtlasGlyph& Glyph(char32_t c, int rasterPx);
    int atlasGeneration() const { return generation_; }
    // The atlas texture, uploaded (again) when glyphs were added since the last call.
    unsigned AtlasTexture(UiPainter& painter);

private:
    Font() = default;
    int GlyphIndex(char32_t c) const;
    void ClearAtlas();
    bool Reserve(int w, int h, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    static constexpr int kAtlasSize = 1024;
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int generation_ = 0;
    bool dirty_ = true;
    unsigned texture_ = 0;
};

class Fonts {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // nullptr when the face cannot be loaded (logged once); text then measures zero and draws nothing.
    Font* Get(bool bold);

private:
    std::unique_ptr<Font> faces_[2];
    bool tried_[2] = {false, false};
};

}  // namespace platform
