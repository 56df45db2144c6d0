#include "platform/ui/ScrollList.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentError.hpp"
#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

namespace {

// Below this a glide has stopped (canvas units per second).
constexpr float kRestSpeed = 2.0f;

// ComputeUiSpace leaves its output untouched when it fails, so an object outside a canvas gets a
// default UiSpace.
UiSpace SpaceOf(const GameObject& o) {
    UiSpace space;
    ComputeUiSpace(o, space);
    return space;
}

}  // namespace

void ScrollList::Fields(FieldVisitor& v) {
    v("content", content);
    v("rowHeight", rowHeight);
    v("spacing", spacing);
    v("wheelStep", wheelStep);
    v("deceleration", deceleration);
    v("dragThreshold", dragThreshold);
}

void ScrollList::Validate(std::vector<ContentError>& out) const {
    if (!content)
        AddFieldError(out, "content", "not set");
    else if (content->gameObject().parent() != &gameObject())
        AddFieldError(out, "content", "must be a child of the list's own object (the viewport)");
    if (!gameObject().GetComponent<RectTransform>())
        AddFieldError(out, "", "the viewport needs a RectTransform");
    if (rowHeight < 0.0f) AddFieldError(out, "rowHeight", "must not be negative");
    // Glide divides by this value, and a negative one would make the speed grow.
    if (deceleration <= 0.0f) AddFieldError(out, "deceleration", "must be above 0");
}

float ScrollList::MaxOffset() const {
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!content || !viewport) return 0.0f;
    const float length = rowsHeight_ >= 0.0f ? std::min(content->size().y, rowsHeight_) : content->size().y;
    return std::max(0.0f, length - viewport->size().y);
}

void ScrollList::ScrollTo(float offset) {
    offset_ = offset;
    velocity_ = 0.0f;
    Clamp();
    Layout();
}

void ScrollList::OnDisable() {
    dragging_ = false;
    velocity_ = 0.0f;
}

void ScrollList::LateUpdate() {
    const float dt = world().time().deltaTime;
    // Rows shown or hidden since the last frame change where the list ends before it is clamped.
    Layout();
    ReadPointer(dt);
    if (!dragging_) Glide(dt);
    Clamp();
    Layout();
}

float ScrollList::CanvasY(glm::vec2 windowPos) const {
    const UiSystem* ui = UiSystem::Of(world());
    const float y = ui ? ui->ToUi(windowPos).y : 0.0f;
    // Dividing by the viewport's accumulated scale makes a drag follow the pointer at any canvas
    // scale; a zero scale is replaced by 1 to avoid dividing by it.
    const float scale = SpaceOf(gameObject()).scale.y;
    return y / (scale != 0.0f ? scale : 1.0f);
}

void ScrollList::ReadPointer(float dt) {
    Input* input = Input::Of(world());
    const UiSystem* ui = UiSystem::Of(world());
    if (!input || !ui) return;
    const UiSpace here = SpaceOf(gameObject());
    const auto over = [&](glm::vec2 windowPos) {
        const glm::vec2 p = ui->ToUi(windowPos);
        return here.ScreenRect().Contains(p) && here.clip.Contains(p);
    };
    // Only a press that starts inside the visible viewport begins a drag; after that the pointer
    // may leave it. Zeroing the velocity lets a touch catch a gliding list.
    if (input->pointerPressed() && over(input->pressPosition())) {
        dragging_ = true;
        dragIsScroll_ = false;
        travelled_ = 0.0f;
        velocity_ = 0.0f;
        lastY_ = CanvasY(input->pressPosition());
    }
    if (dragging_) {
        const float y = CanvasY(input->pointerPosition());
        const float dy = y - lastY_;  // up on screen pulls the list towards its bottom
        lastY_ = y;
        // Path length, not distance from the press: moving 7 up and 6 down counts as 13 and passes
        // a threshold of 12.
        travelled_ += std::abs(dy);
        if (!dragIsScroll_ && travelled_ > dragThreshold) {
            dragIsScroll_ = true;
            // From here the press counts as scrolling, so the row under it must not also take it
            // as a click.
            input->CancelClick();
        }
        // The list follows the pointer even before the threshold is passed; the threshold decides
        // only between tap and scroll.
        offset_ += dy;
        const bool released = !input->pointerHeld();
        // The last frames' speed carries on as the fling; blended so one jerky frame does not decide it.
        // The release frame carries no motion of its own and would halve a fling, so it is left out.
        if (dt > 0.0f && !released) velocity_ = 0.5f * velocity_ + 0.5f * (dy / dt);
        if (released) {
            dragging_ = false;
            // A press that stayed a tap must not leave the list gliding from its small jitter.
            if (!dragIsScroll_) velocity_ = 0.0f;
        }
    }
    if (input->wheelDelta() != 0.0f && over(input->wheelPosition())) {
        // A glide from speed v with this decay covers v / deceleration: one notch covers wheelStep.
        velocity_ += -input->wheelDelta() * wheelStep * deceleration;
    }
}

void ScrollList::Glide(float dt) {
    if (velocity_ == 0.0f) return;
    // The exact distance covered under exponential decay, so the frame rate does not change where
    // a glide ends. At 480 units per second, deceleration 6 and a 1/60 s frame, it moves about 7.6
    // units and the speed drops to about 434.
    offset_ += velocity_ * (1.0f - std::exp(-deceleration * dt)) / deceleration;
    velocity_ *= std::exp(-deceleration * dt);
    if (std::abs(velocity_) < kRestSpeed) velocity_ = 0.0f;
}

void ScrollList::Clamp() {
    const float top = 0.0f, bottom = MaxOffset();
    if (offset_ < top || offset_ > bottom) {
        offset_ = std::clamp(offset_, top, bottom);
        // A glide ends where it hits an end. During a drag the speed is kept, as ReadPointer is
        // still measuring it.
        if (!dragging_) velocity_ = 0.0f;
    }
}

void ScrollList::Layout() {
    if (!content) return;
    // The content hangs from the viewport's top edge and moves up by the offset.
    RectLayout& box = content->layout;
    box.anchorMin.y = box.anchorMax.y = 1.0f;
    box.pivot.y = 1.0f;
    box.anchoredPosition.y = offset_;
    float y = 0.0f;
    GameObject& rows = content->gameObject();
    for (std::size_t i = 0; i < rows.childCount(); ++i) {
        GameObject* row = rows.GetChild(i);
        auto* rect = row->GetComponent<RectTransform>();
        if (!row->activeSelf() || !rect) continue;
        RectLayout& r = rect->layout;
        r.anchorMin.y = r.anchorMax.y = 1.0f;
        r.pivot.y = 1.0f;
        r.anchoredPosition.y = -y;
        const float h = rowHeight > 0.0f ? rowHeight : r.sizeDelta.y;
        if (rowHeight > 0.0f) r.sizeDelta.y = rowHeight;
        y += h + spacing;
    }
    rowsHeight_ = y > 0.0f ? y - spacing : 0.0f;
}

}  // namespace platform
