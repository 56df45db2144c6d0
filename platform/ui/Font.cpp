/*
 * Loads a TrueType face with stb_truetype, measures and wraps text with it, and rasterises glyphs
 * on demand into one square atlas. Layout goes through Impl's caches, which hold unscaled font
 * units, and scales the result to the pixel size asked for. Glyph draws into the atlas in memory
 * and marks it dirty; AtlasTexture uploads it, so it has to run after the Glyph calls whose pixels
 * are to be seen. When the atlas is full it is wiped and `generation_` goes up, and texture
 * coordinates handed out earlier no longer hold.
 */
#include "platform/ui/Font.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/codec/Utf8.hpp"
#include "platform/files/FileRead.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Layout asks for the same characters and pairs over and over; the font's tables are slow to search.
    struct CharInfo {
        int glyph = 0;
        int advance = 0;
    };
    std::unordered_map<char32_t, CharInfo> chars;
    std::unordered_map<std::uint64_t, int> kerns;

    // A new entry is filled in once, on first use. References into an unordered_map survive later
    // insertions, so the result stays good while other characters are added.
    const CharInfo& Char(char32_t c) {
        auto [it, added] = chars.try_emplace(c);
        if (added) {
            it->second.glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            int bearing = 0;
            stbtt_GetGlyphHMetrics(&info, it->second.glyph, &it->second.advance, &bearing);
        }
        return it->second;
    }
    int Kern(char32_t a, char32_t b) {
        // The first character sits in the high half, so the order of the pair counts: 'A' then 'V'
        // gives 0x4100000056, and 'V' then 'A' is a separate entry.
        const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
        auto [it, added] = kerns.try_emplace(key);
        if (added) it->second = stbtt_GetGlyphKernAdvance(&info, Char(a).glyph, Char(b).glyph);
        return it->second;
    }
};

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    // Font files are often links into the system's font folders; none is near 64 MiB.
    auto read = files::ReadFile(path, {.maxBytes = 64u << 20, .followLinks = true});
    if (!read.ok()) {
        spdlog::error("ui: cannot open font '{}': {} (install fonts-dejavu-core)", path, read.why);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // The bytes must be in their final place before stbtt_InitFont, which keeps a pointer to them
    // instead of a copy; `data_` must not change or move its buffer afterwards.
    font->data_ = std::move(read.bytes);
    font->impl_ = std::make_unique<Impl>();
    const unsigned char* bytes = font->data_.data();
    // An empty file gets -1 here, so stb never reads from an empty buffer.
    const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, bytes, offset)) {
        spdlog::error("ui: '{}' is not a TrueType font", path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent,
                          &font->impl_->lineGap);
    font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    return font;
}

int Font::GlyphIndex(char32_t c) const {
    return impl_->Char(c).glyph;
}

// stb gives the descent as a negative number, so subtracting it adds the part below the baseline.
// With ascent 1900, descent -500 and no gap, 24 px scales by 0.01 to 19, -5 and a line height of
// 24.
Font::Metrics Font::MetricsAt(float px) const {
    const float s = stbtt_ScaleForPixelHeight(&impl_->info, px);
    return {impl_->ascent * s, impl_->descent * s, (impl_->ascent - impl_->descent + impl_->lineGap) * s};
}

float Font::Advance(char32_t c, float px) const {
    return impl_->Char(c).advance * stbtt_ScaleForPixelHeight(&impl_->info, px);
}

float Font::Kerning(char32_t a, char32_t b, float px) const {
    return impl_->Kern(a, b) * stbtt_ScaleForPixelHeight(&impl_->info, px);
}

float Font::LineWidth(std::u32string_view text, float px) const {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) w += Kerning(text[i - 1], text[i], px);
        w += Advance(text[i], px);
    }
    return w;
}

// Always returns at least one line, even for empty text, and a newline at the end adds an empty
// one. Newlines split first; a paragraph that fits is kept as it is, spaces included.
std::vector<TextLine> Font::BreakLines(std::u32string_view text, float px, float wrapWidth) const {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        std::u32string_view paragraph = text.substr(start, end - start);
        const float whole = LineWidth(paragraph, px);
        if (wrapWidth <= 0.0f || whole <= wrapWidth) {
            lines.push_back({std::u32string(paragraph), whole});
        } else {
            // Greedy: take words while they fit; a word alone on a line may be wider than the box.
            std::u32string line;
            std::size_t p = 0;
            // `<=` lets a trailing space yield one last empty word; `p` then passes the end and
            // the loop stops. Where "aa bb" fits but "aa bb cc" does not, "aa bb" is pushed and
            // "cc" starts the next line.
            while (p <= paragraph.size()) {
                const std::size_t space = std::min(paragraph.find(U' ', p), paragraph.size());
                std::u32string_view word = paragraph.substr(p, space - p);
                std::u32string candidate =
                    line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
                // Without the test for an empty line, a word wider than the box would push an
                // empty line before itself.
                if (!line.empty() && LineWidth(candidate, px) > wrapWidth) {
                    lines.push_back({line, LineWidth(line, px)});
                    line = std::u32string(word);
                } else {
                    line = std::move(candidate);
                }
                p = space + 1;
            }
            lines.push_back({line, LineWidth(line, px)});
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

glm::vec2 Font::Measure(std::string_view utf8, float px, float wrapWidth) const {
    const auto lines = BreakLines(DecodeUtf8(utf8), px, wrapWidth);
    float width = 0.0f;
    for (const auto& l : lines) width = std::max(width, l.width);
    const Metrics m = MetricsAt(px);
    // The line gap counts only between lines: three lines at ascent 19, descent -5 and line height
    // 24 make 24 + 2 * 24 = 72. BreakLines never returns an empty list, so the subtraction cannot
    // wrap round.
    const float height = (m.ascent - m.descent) + m.lineHeight * static_cast<float>(lines.size() - 1);
    return {width, height};
}

// Pixels, cached glyphs and shelf position must be reset together, or cached entries would point
// at places that new glyphs overwrite.
void Font::ClearAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
}

// Shelf packing: glyphs go left to right in rows as tall as the tallest glyph in them.
bool Font::Reserve(int w, int h, int& x, int& y) {
    // One blank column and row after each glyph keeps filtered sampling from picking up its
    // neighbour.
    constexpr int kPad = 1;
    if (w + kPad > kAtlasSize || h + kPad > kAtlasSize) return false;
    if (shelfX_ + w + kPad > kAtlasSize) {
        // `shelfHeight_` already includes the padding, so the next row starts clear of the tallest
        // glyph in this one.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h + kPad);
    return true;
}

// The returned reference lasts only until the atlas is next cleared, which any later call for an
// uncached glyph may do.
const Font::AtlasGlyph& Font::Glyph(char32_t c, int rasterPx) {
    rasterPx = std::clamp(rasterPx, 1, 256);
    // The size is at most 256 and fits below the 16-bit shift, so keys cannot collide: 'A' at 32
    // px is 0x410020.
    const std::uint64_t key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(rasterPx);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const int index = GlyphIndex(c);
    const float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(rasterPx));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, s, s, &x0, &y0, &x1, &y1);
    AtlasGlyph g;
    const int w = x1 - x0, h = y1 - y0;
    int ax = 0, ay = 0;
    // A glyph without pixels, such as a space, takes no atlas room but is still cached.
    if (w > 0 && h > 0) {
        if (!Reserve(w, h, ax, ay)) {
            ClearAtlas();
            if (!Reserve(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the atlas: drawn blank
        }
        stbtt_MakeGlyphBitmap(&impl_->info, atlas_.data() + static_cast<std::size_t>(ay) * kAtlasSize + ax, w,
                              h, kAtlasSize, s, s, index);
        // stb's boxes run y-down from the baseline; ours run y-up.
        g.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
        // Flipping the sign swaps top and bottom: y0 = -12 and y1 = 3 become a box from -3 up to
        // 12.
        g.boxMax = {static_cast<float>(x1), static_cast<float>(-y0)};
        // Atlas row 0 is uploaded first, so v grows with the row number.
        g.uvMin = {static_cast<float>(ax) / kAtlasSize, static_cast<float>(ay + h) / kAtlasSize};
        // The bottom of the glyph is its last atlas row, so `uvMin` takes `ay + h` and `uvMax`
        // takes `ay`.
        g.uvMax = {static_cast<float>(ax + w) / kAtlasSize, static_cast<float>(ay) / kAtlasSize};
        g.empty = false;
        dirty_ = true;
    }
    return glyphs_[key] = g;
}

unsigned Font::AtlasTexture(UiPainter& painter) {
    if (texture_ == 0) {
        texture_ = painter.CreateAlphaTexture(kAtlasSize, kAtlasSize, atlas_.data());
        dirty_ = false;
    } else if (dirty_) {
        painter.UpdateAlphaTexture(texture_, kAtlasSize, kAtlasSize, atlas_.data());
        dirty_ = false;
    }
    return texture_;
}

Font* Fonts::Get(bool bold) {
    const int i = bold ? 1 : 0;
    if (!tried_[i]) {
        // Set before loading, so a face that fails is not read and logged again on every call;
        // callers keep getting null.
        tried_[i] = true;
        faces_[i] = Font::Load(bold ? kBoldPath : kRegularPath);
    }
    return faces_[i].get();
}

}  // namespace platform
