/*
 * Places UI objects by walking from a canvas down to the object, each step turning the parent's
 * space into the child's. A space holds the pivot's screen position as origin, an accumulated
 * scale, and a rectangle measured from that pivot. Nothing is cached here: size and screen
 * rectangle are computed anew on each call, so they follow changes to any ancestor at once.
 */
#include "platform/ui/RectTransform.hpp"

#include <vector>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace platform {

// For a parent rectangle from (0, 0) to (200, 100), anchors 0 to 1, sizeDelta (-20, -10) and a
// centred pivot, the size is (180, 90), the pivot sits at (100, 50) and the new rectangle runs
// from (-90, -45) to (90, 45).
UiSpace PlaceRect(const UiSpace& parent, const RectLayout& layout, glm::vec2 localOffset,
                  glm::vec2 localScale) {
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 anchorLo = parent.rect.min + parentSize * layout.anchorMin;
    const glm::vec2 anchorHi = parent.rect.min + parentSize * layout.anchorMax;
    const glm::vec2 size = (anchorHi - anchorLo) + layout.sizeDelta;
    const glm::vec2 pivotAt =
        anchorLo + (anchorHi - anchorLo) * layout.pivot + layout.anchoredPosition + localOffset;

    UiSpace space;
    space.origin = parent.ToScreen(pivotAt);
    space.scale = parent.scale * localScale;
    // The pivot is the local zero point, so scaling leaves it in place and children are laid out
    // relative to it.
    space.rect = {-size * layout.pivot, size * (1.0f - layout.pivot)};
    space.clip = parent.clip;
    return space;
}

namespace {

UiSpace PlaceObject(const UiSpace& parent, const GameObject& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    const RectLayout layout = rt ? rt->layout : RectLayout::Stretch();
    const Transform& t = o.transform();
    return PlaceRect(parent, layout, glm::vec2(t.localPosition()), glm::vec2(t.localScale()));
}

}  // namespace

bool ComputeUiSpace(const GameObject& object, UiSpace& out) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    // The climb stops at the nearest Canvas, whose own object is not added: it takes the root
    // space as it is.
    for (const GameObject* o = &object; o && !canvas; o = o->parent()) {
        canvas = o->GetComponent<Canvas>();
        if (!canvas) chain.push_back(o);
    }
    if (!canvas) return false;
    UiSpace space = canvas->RootSpace();
    // The chain was gathered from child to parent, so it is read backwards to place each parent
    // before its child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = PlaceObject(space, **it);
    out = space;
    return true;
}

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", layout.anchorMin);
    v("anchorMax", layout.anchorMax);
    v("pivot", layout.pivot);
    v("sizeDelta", layout.sizeDelta);
    v("anchoredPosition", layout.anchoredPosition);
    v("raycastTarget", raycastTarget);
}

glm::vec2 RectTransform::size() const {
    UiSpace space;
    // Without a canvas there is no parent span to add, so sizeDelta stands for the whole size;
    // SetSize matches this with a zero span.
    if (!ComputeUiSpace(gameObject(), space)) return layout.sizeDelta;
    return space.rect.size();
}

void RectTransform::SetSize(glm::vec2 size) {
    // The anchors' span inside the parent is the part of the size that sizeDelta does not hold.
    glm::vec2 span(0.0f);
    UiSpace parent;
    if (const GameObject* p = gameObject().parent(); p && ComputeUiSpace(*p, parent))
        span = parent.rect.size() * (layout.anchorMax - layout.anchorMin);
    // On an axis stretched over a parent 200 wide, asking for 180 stores -20; with coinciding
    // anchors the span is 0 and 180 is stored.
    layout.sizeDelta = size - span;
}

UiRect RectTransform::ScreenRect() const {
    UiSpace space;
    if (!ComputeUiSpace(gameObject(), space)) return {};
    return space.ScreenRect();
}

}  // namespace platform
