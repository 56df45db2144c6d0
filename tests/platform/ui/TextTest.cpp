// Text: measuring with the DejaVu face, line breaking, where a label's glyphs land, and labels that
// shrink to fit their room.
#include <string>

#include "platform/ui/Font.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

using platform::Font;

namespace {

struct DejaVu : ::testing::Test {
    std::unique_ptr<Font> font = Font::Load(platform::Fonts::kRegularPath);
    void SetUp() override { ASSERT_NE(font, nullptr) << "fonts-dejavu-core is a build dependency"; }
};

TEST_F(DejaVu, StringsMeasureByTheirCharactersNotTheirBytes) {
    const float e = font->Measure("e", 32).x;
    EXPECT_GT(e, 5.0f);
    // "é" is two bytes but one glyph about as wide as "e"; a byte-wise layout would make it two glyphs.
    EXPECT_NEAR(font->Measure("\xC3\xA9", 32).x, font->Advance(U'\u00E9', 32), 1e-4f);
    EXPECT_NEAR(font->Measure("\xC3\xA9", 32).x, e, 0.5f);
    // A broken byte takes the place of one replacement character, as the codec reads it.
    EXPECT_NEAR(font->Measure("\xFF", 32).x, font->Advance(U'\uFFFD', 32), 1e-4f);
    EXPECT_GT(font->Measure("Buy", 32).x, font->Measure("Bu", 32).x);
    // Sizes scale the layout linearly.
    EXPECT_NEAR(font->Measure("Using", 64).x, 2.0f * font->Measure("Using", 32).x, 1e-3f);
    EXPECT_FLOAT_EQ(font->Measure("", 32).x, 0.0f);
    EXPECT_NEAR(font->Measure("a\nb", 32).y - font->Measure("a", 32).y, font->MetricsAt(32).lineHeight,
                1e-3f);
}

TEST_F(DejaVu, WrappingKeepsEveryLineInsideTheWidthUnlessOneWordIsWider) {
    const std::u32string text = U"tap to shoot the target before it moves";
    const float width = font->LineWidth(U"tap to shoot", 20) + 1.0f;
    const auto lines = font->BreakLines(text, 20, width);
    ASSERT_GT(lines.size(), 2u);
    std::u32string joined;
    for (const auto& l : lines) {
        EXPECT_LE(l.width, width);
        joined += (joined.empty() ? U"" : U" ") + l.text;
    }
    EXPECT_EQ(joined, text);
    const auto one = font->BreakLines(U"unbreakable", 20, 5.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text, U"unbreakable");
}

TEST_F(DejaVu, AtlasGlyphsHaveBoxesInsideTheAtlas) {
    const Font::AtlasGlyph& g = font->Glyph(U'\u00C4', 40);
    ASSERT_FALSE(g.empty);
    EXPECT_GT(g.boxMax.y, g.boxMin.y);
    EXPECT_GT(g.boxMax.y, 25.0f) << "an umlaut capital rises above the cap height";
    EXPECT_TRUE(font->Glyph(U' ', 40).empty);
    for (float v : {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

// A label's glyphs fall inside its rectangle where the alignment puts them.
TEST(TextLabelPaint, AlignmentPlacesTheGlyphsInTheRectangle) {
    auto engine = ui_test::HeadlessEngine({540, 960});
    auto& w = engine->world();
    w.CreateScene("UI");
    auto* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    auto* o = ui_test::AddRect(w, root, "Title", ui_test::Fixed({0.5f, 1}, {0.5f, 1}, {400, 100}, {0, -20}));
    auto* label = o->AddComponent<platform::TextLabel>();
    label->SetText("Level 12");
    label->fontSize = 40;
    const platform::UiRect box{{70, 840}, {470, 940}};

    struct Case {
        platform::TextLabel::Align align;
        platform::TextLabel::VerticalAlign valign;
    } cases[] = {{platform::TextLabel::Align::Left, platform::TextLabel::VerticalAlign::Top},
                 {platform::TextLabel::Align::Center, platform::TextLabel::VerticalAlign::Middle},
                 {platform::TextLabel::Align::Right, platform::TextLabel::VerticalAlign::Bottom}};
    for (const Case& c : cases) {
        label->align = c.align;
        label->verticalAlign = c.valign;
        ui_test::RecordingPainter painter;
        engine->ui().Paint(painter);
        ASSERT_EQ(painter.calls.size(), 1u);
        const auto& call = painter.calls[0];
        ASSERT_EQ(call.what, "glyphs");
        EXPECT_EQ(call.glyphs.size(), 7u) << "one quad per visible character, none for the space";
        const platform::UiRect& ink = call.rect;
        EXPECT_GE(ink.min.x, box.min.x - 1);
        EXPECT_LE(ink.max.x, box.max.x + 1);
        EXPECT_GE(ink.min.y, box.min.y - 1);
        EXPECT_LE(ink.max.y, box.max.y + 1);
        const float width = label->PreferredSize().x;
        EXPECT_NEAR(ink.size().x, width, 6.0f);
        if (c.align == platform::TextLabel::Align::Left) {
            EXPECT_LT(ink.min.x - box.min.x, 5.0f);
        }
        if (c.align == platform::TextLabel::Align::Center) {
            EXPECT_NEAR(ink.center().x, box.center().x, 4.0f);
        }
        if (c.align == platform::TextLabel::Align::Right) {
            EXPECT_LT(box.max.x - ink.max.x, 5.0f);
        }
        if (c.valign == platform::TextLabel::VerticalAlign::Top) {
            EXPECT_LT(box.max.y - ink.max.y, 12.0f);
        }
        if (c.valign == platform::TextLabel::VerticalAlign::Bottom) {
            EXPECT_LT(ink.min.y - box.min.y, 12.0f);
        }
    }
}

// A label that shrinks to fit draws at its size while the text fits, else at the largest whole size
// that fits (wrapping first when it wraps), and never below its floor; its ink stays in its rectangle.
TEST(TextLabelFit, ShrinksOnlyAsFarAsTheRoomNeeds) {
    auto engine = ui_test::HeadlessEngine({540, 960});
    auto& w = engine->world();
    w.CreateScene("UI");
    auto* root = w.CreateObject("Canvas");
    root->AddComponent<platform::Canvas>();
    auto* o =
        ui_test::AddRect(w, root, "Name", ui_test::Fixed({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 60}, {0, 0}));
    auto* label = o->AddComponent<platform::TextLabel>();
    label->fontSize = 24;
    label->bold = true;
    label->shrinkToFit = true;
    label->minFontSize = 12;
    const platform::UiRect box{{170, 450}, {370, 510}};
    Font* font = engine->ui().fonts().Get(true);
    ASSERT_NE(font, nullptr);

    struct Case {
        const char* text;
        bool wrap;
        float lowest, highest;  // the size it may be drawn at
    } cases[] = {
        {"Reach level 5", false, 24, 24},                    // fits as it is
        {"Destroy your first target", false, 12.5f, 23.5f},  // one line: shrinks
        {"Destroy your first target", true, 24, 24},         // two lines fit at full size
        {"Destroy ten thousand targets in one long afternoon", true, 12.5f, 23.5f},
        {"Unbreakablewordthatnothingfitsbutthefloor", true, 12, 12},
    };
    for (const Case& c : cases) {
        label->SetText(c.text);
        label->wrap = c.wrap;
        const float size = label->DrawnFontSize(*font, box.size());
        EXPECT_GE(size, c.lowest) << c.text;
        EXPECT_LE(size, c.highest) << c.text;
        if (c.lowest > 12) {
            const glm::vec2 need = label->PreferredSize();
            EXPECT_LE(need.x, box.size().x) << c.text;
            EXPECT_LE(need.y, box.size().y) << c.text;
            // Whole-pixel steps: one pixel larger would not fit.
            if (size < 24) {
                const glm::vec2 bigger = font->Measure(c.text, size + 1, c.wrap ? box.size().x : 0);
                EXPECT_TRUE(bigger.x > box.size().x || bigger.y > box.size().y) << c.text;
            }
            ui_test::RecordingPainter painter;
            engine->ui().Paint(painter);
            ASSERT_EQ(painter.calls.size(), 1u);
            EXPECT_GE(painter.calls[0].rect.min.x, box.min.x - 1) << c.text;
            EXPECT_LE(painter.calls[0].rect.max.x, box.max.x + 1) << c.text;
        }
    }
    label->shrinkToFit = false;
    label->SetText("Destroy your first target");
    label->wrap = false;
    EXPECT_FLOAT_EQ(label->DrawnFontSize(*font, box.size()), 24) << "without the switch the size stays";
}

}  // namespace
