// The root of a UI tree: its space is the whole screen, in canvas units. With a reference resolution the
// canvas scales so that the layout designed for that resolution fits the screen (matching the width, the
// height or a blend of both); without one a canvas unit is a screen pixel.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{0.0f};
    // 0 scales with the width, 1 with the height (blended in log space in between).
    float matchWidthOrHeight = 0.0f;
    // Canvases draw in ascending order (ties: scene order, then sibling order); later ones are on top.
    int sortOrder = 0;

    void Fields(FieldVisitor& v) override;

    // The engine's screen in pixels; worlds without an engine use `fallbackScreen`.
    glm::vec2 screenSize() const;
    float scaleFactor() const;
    // The full-screen space that the canvas's children lay out in.
    UiSpace RootSpace() const;

    // Screen size used when the world has no engine (plain World tests and tools).
    glm::vec2 fallbackScreen{540.0f, 960.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
