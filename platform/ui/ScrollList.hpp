// A vertical scroll list: its object is the viewport, which clips what lies under it; `content` holds
// the rows, which it lays out top-down in sibling order (inactive rows take no room). Drag (mouse or
// touch) and the wheel move the content, with a little inertia after a fling or a notch, clamped at
// both ends. Runs in LateUpdate so rows moved or hidden this frame are placed before drawing.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {

class RectTransform;

class ScrollList : public Component {
public:
    // A child of the viewport; its height (set by code or the scene) is the scrolled length, but the
    // list never scrolls past its last row: room left below the rows is not scrolled into view.
    Ref<RectTransform> content;
    // 0: each row keeps the height of its own rectangle.
    float rowHeight = 0.0f;
    float spacing = 0.0f;
    // Canvas units one wheel notch glides.
    float wheelStep = 80.0f;
    // How fast a fling dies down: its speed falls by e each 1 / deceleration seconds.
    float deceleration = 6.0f;
    // Canvas units a press must travel before it is a drag (and no longer a tap on a row).
    float dragThreshold = 12.0f;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<ContentError>& out) const override;

    // 0 shows the top; MaxOffset() the bottom.
    float offset() const { return offset_; }
    float MaxOffset() const;
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // Jumps to `offset` (clamped) and stops any glide.
    void ScrollTo(float offset);
    // Places the rows now (LateUpdate does it every frame).
    void Layout();

    void LateUpdate() override;

protected:
    void OnDisable() override;

private:
    void ReadPointer(float dt);
    void Glide(float dt);
    void Clamp();
    // A window point (top-left origin) to canvas units along y, up positive.
    float CanvasY(glm::vec2 windowPos) const;

    float offset_ = 0.0f;
    float velocity_ = 0.0f;  // canvas units per second, positive towards the bottom of the list
    bool dragging_ = false;
    bool dragIsScroll_ = false;
    float lastY_ = 0.0f;
    float travelled_ = 0.0f;
    float rowsHeight_ = -1.0f;  // the rows' stacked height at the last layout; below 0 before one
};

}  // namespace platform
