#include "platform/ui/UiSystem.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

namespace {

// The outermost canvases under `o`; a canvas inside another is laid out as part of the outer one.
void CollectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
        return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectCanvases(*o.GetChild(i), out);
}

void CollectScene(const Scene& s, std::vector<Canvas*>& out) {
    for (std::size_t i = 0; i < s.rootCount(); ++i) CollectCanvases(*s.GetRoot(i), out);
}

// A Canvas (the root, or one nested inside) starts a fresh full-screen space; other objects lay out in
// their parent's.
void Visit(GameObject& o, const UiSpace& parent, const std::function<void(GameObject&, const UiSpace&)>& fn) {
    if (!o.activeInHierarchy()) return;
    UiSpace space;
    if (const auto* canvas = o.GetComponent<Canvas>()) {
        space = canvas->RootSpace();
    } else {
        const auto* rt = o.GetComponent<RectTransform>();
        const Transform& t = o.transform();
        space = PlaceRect(parent, rt ? rt->layout : RectLayout::Stretch(), glm::vec2(t.localPosition()),
                          glm::vec2(t.localScale()));
    }
    fn(o, space);
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), space, fn);
}

bool BlocksTaps(const GameObject& o, Button*& button) {
    button = nullptr;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<Button*>(c)) button = b;
    }
    if (button) return true;
    const auto* rt = o.GetComponent<RectTransform>();
    return rt && rt->raycastTarget && rt->enabled();
}

}  // namespace

UiSystem::UiSystem(World& world, const std::string& contentDir, ScreenSize screenSize)
    : world_(world), screenSize_(std::move(screenSize)) {
    LinkUiComponentTypes();
    localization_.LoadFile(contentDir + "/text/en.json");
}

UiSystem::~UiSystem() = default;

void UiSystem::Update() {}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    World& world = world_;
    CollectScene(world.persistentScene(), out);
    for (int i = 0; i < world.sceneCount(); ++i) CollectScene(*world.GetScene(i), out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::ForEachNode(Canvas& canvas, const std::function<void(GameObject&, const UiSpace&)>& fn) const {
    Visit(canvas.gameObject(), canvas.RootSpace(), fn);
}

void UiSystem::Paint(UiPainter& painter) {
    painter.Begin(screenSize());
    UiPaintContext ctx{painter, *this};
    for (Canvas* canvas : Canvases()) {
        ForEachNode(*canvas, [&ctx](GameObject& o, const UiSpace& space) {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                auto* g = dynamic_cast<UiGraphic*>(o.GetComponentAt(i));
                if (g && g->isActiveAndEnabled()) g->Paint(ctx, space);
            }
        });
    }
    painter.End();
}

UiHit UiSystem::HitTest(glm::vec2 screenPoint) const {
    // Canvas pixels run y-up from the bottom edge.
    const glm::vec2 p(screenPoint.x, screenSize().y - screenPoint.y);
    UiHit hit;
    // Drawing order: the last target containing the point is the one on top.
    for (Canvas* canvas : Canvases()) {
        ForEachNode(*canvas, [&hit, p](GameObject& o, const UiSpace& space) {
            Button* button = nullptr;
            if (BlocksTaps(o, button) && space.ScreenRect().Contains(p)) hit = {&o, button};
        });
    }
    return hit;
}

PressLayer::Hit UiSystem::HitTestPress(glm::vec2 screenPoint) const {
    const UiHit hit = HitTest(screenPoint);
    return {hit.object != nullptr, hit.button};
}

bool UiSystem::CanClick(const Component& control) const {
    const auto* button = dynamic_cast<const Button*>(&control);
    return button && button->clickable();
}

void UiSystem::Click(Component& control) {
    if (auto* button = dynamic_cast<Button*>(&control)) button->Click();
}

}  // namespace platform
