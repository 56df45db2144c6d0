// The anchored rectangle of a UI node. Anchors pick a region of the parent's rectangle (fractions 0..1);
// sizeDelta grows it, pivot fixes which point of it sits at anchoredPosition. The object's Transform adds
// on top: its local position (x, y) offsets the rectangle (so tweens of local x slide a control) and its
// local scale (x, y) scales it and its children about the pivot (a bar's x scale 0..1 is its fill).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

class GameObject;

// The anchoring numbers alone, so objects without a RectTransform can use the stretch default.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // Fills the parent exactly: what a UI object without a RectTransform gets.
    static RectLayout Stretch() {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }
};

// The space of `node` inside `parent`: anchors, size and pivot from `layout`, offset and scale from its
// Transform (`localOffset`, `localScale`).
UiSpace PlaceRect(const UiSpace& parent, const RectLayout& layout, glm::vec2 localOffset,
                  glm::vec2 localScale);
// The space of any object at or under a Canvas, computed down from that canvas now; false when the object
// has no Canvas above it.
bool ComputeUiSpace(const GameObject& object, UiSpace& out);

class RectTransform : public Component {
public:
    RectLayout layout;
    // Taps that land on this rectangle stop here (a panel that blocks the world); buttons always do.
    bool raycastTarget = false;

    void Fields(FieldVisitor& v) override;

    const glm::vec2& sizeDelta() const { return layout.sizeDelta; }
    void SetSizeDelta(glm::vec2 s) { layout.sizeDelta = s; }
    const glm::vec2& anchoredPosition() const { return layout.anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p) { layout.anchoredPosition = p; }

    // The rectangle's size in canvas units (before the Transform's scale), as laid out now.
    glm::vec2 size() const;
    // Sets sizeDelta so that the rectangle gets `size` inside its current parent (stretched axes included).
    void SetSize(glm::vec2 size);
    // The rectangle on the screen, in pixels (bottom-left origin); empty when not under a canvas.
    UiRect ScreenRect() const;
};

}  // namespace platform
