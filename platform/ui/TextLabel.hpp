// A text label drawn in the object's rectangle: UTF-8 text, pixel size, colour, horizontal and vertical
// alignment, optional bold face and word wrap. Layout (size of the text) works in headless runs too.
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

    void Fields(FieldVisitor& v) override;
    void Paint(UiPaintContext& ctx, const UiSpace& space) override;

    void SetText(std::string t) { text = std::move(t); }
    // Width and height the text takes at its size (canvas units); zero when no font can be loaded.
    glm::vec2 PreferredSize() const;

private:
    Font* FindFont() const;
};

}  // namespace platform
