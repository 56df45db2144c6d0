// A text label drawn in the object's rectangle: UTF-8 text, pixel size, colour, horizontal and vertical
// alignment, optional bold face, word wrap and shrinking to fit. Layout (size of the text) works in
// headless runs too.
#pragma once

#include <string>

#include "platform/ui/UiGraphic.hpp"

namespace platform {

class Font;

class TextLabel : public UiGraphic {
public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 32.0f;
    Align align = Align::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool bold = false;
    // Break lines at spaces to fit the rectangle's width.
    bool wrap = false;
    // Draw smaller than fontSize, down to minFontSize, when the text (wrapped, if wrap is on) would
    // overflow the rectangle, so a long translation stays inside the room it is given.
    bool shrinkToFit = false;
    float minFontSize = 12.0f;

    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;

    void SetText(std::string t) { text = std::move(t); }
    // Width and height the text takes at the size it is drawn at (canvas units); zero when no font can
    // be loaded.
    glm::vec2 PreferredSize() const;
    // The size the text is drawn at inside a rectangle of `box` (canvas units): fontSize, or smaller
    // with shrinkToFit.
    float DrawnFontSize(const Font& font, glm::vec2 box) const;

private:
    Font* FindFont() const;
    glm::vec2 RectSize() const;
};

}  // namespace platform
