/*
 * Keeps the list of enabled canvases and answers two questions from it: what to paint and what
 * lies under a point. Both start with CollectCanvases, which filters the list to live outermost
 * canvases and sorts them back to front, then walk each canvas through ForEachNode, where every
 * node's screen space is derived from its parent's on the way down. Because painting and hit
 * testing share that order, the last match in a hit test is the one drawn on top. The canvases are
 * held as plain pointers between AddCanvas and RemoveCanvas, not owned.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollList.hpp"
#include "platform/ui/UiGraphic.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

namespace {

// A canvas inside another is laid out as part of the outer one; only the outermost are drawn as roots.
bool IsOutermost(const Canvas& c) {
    if (c.gameObject().GetComponent<Canvas>() != &c) return false;  // a second canvas on one object
    for (const GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Where an object stands in the walk the UI draws in, appended to `key`: its scene (the persistent one
// first), then the sibling index of each object on its path from the root.
void AppendDrawPosition(const World& world, const GameObject& o, std::vector<int>& key) {
    const std::size_t begin = key.size();
    // The path is gathered from the object up to its root, then reversed. An object at sibling
    // index 2 under a root at index 1 in the world's scene 0 pushes 2, 1 and then scene 1, which
    // turns into 1, 1, 2. Only the part from `begin` is turned round, since `key` may already hold
    // other canvases' positions.
    for (const GameObject* p = &o; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    int scene = 0;
    if (o.scene() != &world.persistentScene())
        for (int i = 0; i < world.sceneCount(); ++i)
            if (world.GetScene(i) == o.scene()) scene = i + 1;
    key.push_back(scene);
    std::reverse(key.begin() + static_cast<std::ptrdiff_t>(begin), key.end());
}

// Takes nested canvases as well; CollectCanvases sorts out the outermost ones each time, so
// reparenting needs no update of the list.
void CollectLive(GameObject& o, std::vector<Canvas*>& out) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (auto* c = ComponentCast<Canvas>(o.GetComponentAt(i)); c && c->isActiveAndEnabled())
            out.push_back(c);
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectLive(*o.GetChild(i), out);
}

// A Canvas (the root, or one nested inside) starts a fresh full-screen space; other objects lay out in
// their parent's.
void Visit(GameObject& o, const UiSpace& parent, const std::function<void(GameObject&, const UiSpace&)>& fn) {
    // An inactive object ends the walk for its whole subtree.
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
    // `fn` runs before the clip is narrowed below, so a scroll list's own graphics are not cut to
    // its viewport, only its descendants are.
    fn(o, space);
    // A scroll list is a viewport: what lies under it shows, and takes presses, only inside it.
    if (const auto* list = o.GetComponent<ScrollList>(); list && list->isActiveAndEnabled())
        space.clip = space.clip.Intersect(space.ScreenRect());
    for (std::size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), space, fn);
}

// Tells whether a node stops a press, and sets `button` on each call, to null when there is no
// enabled one. A rectangle marked as a raycast target blocks even without a button.
bool BlocksTaps(const GameObject& o, Button*& button) {
    button = nullptr;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* b = ComponentCast<Button>(c)) button = b;
    }
    if (button) return true;
    const auto* rt = o.GetComponent<RectTransform>();
    return rt && rt->raycastTarget && rt->enabled();
}

}  // namespace

UiSystem::UiSystem(World& world, const std::string& contentDir, ScreenSize screenSize)
    : world_(world), screenSize_(std::move(screenSize)) {
    localization_.LoadFile(contentDir + "/text/en.json");
    // Canvases enabled before this system existed announce themselves to nobody; find them once.
    auto scan = [this](const Scene& s) {
        for (std::size_t i = 0; i < s.rootCount(); ++i) CollectLive(*s.GetRoot(i), canvases_);
    };
    scan(world.persistentScene());
    for (int i = 0; i < world.sceneCount(); ++i) scan(*world.GetScene(i));
}

UiSystem::~UiSystem() = default;

void UiSystem::Update() {}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A second entry for the same canvas would be painted twice, so one that is already listed,
    // perhaps by the constructor's scan, is left alone.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    CollectCanvases(out);
    return out;
}

void UiSystem::CollectCanvases(std::vector<Canvas*>& out) const {
    drawEntries_.clear();
    drawKeys_.clear();
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled() || c->IsDestroyPending() || !IsOutermost(*c)) continue;
        const std::size_t begin = drawKeys_.size();
        AppendDrawPosition(world_, c->gameObject(), drawKeys_);
        // The key is stored as offsets, not iterators, because drawKeys_ may reallocate while
        // later canvases append to it.
        drawEntries_.push_back({c, begin, drawKeys_.size()});
    }
    const std::vector<int>& keys = drawKeys_;
    std::sort(drawEntries_.begin(), drawEntries_.end(), [&keys](const DrawEntry& a, const DrawEntry& b) {
        // sortOrder decides first; equal orders fall back to tree position. With keys 1, 0, 2 and
        // 1, 1 the first canvas is painted earlier, since 0 comes before 1 at the second place.
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        return std::lexicographical_compare(keys.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                            keys.begin() + static_cast<std::ptrdiff_t>(a.end),
                                            keys.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                            keys.begin() + static_cast<std::ptrdiff_t>(b.end));
    });
    out.clear();
    for (const DrawEntry& e : drawEntries_) out.push_back(e.canvas);
}

void UiSystem::ForEachNode(Canvas& canvas, const std::function<void(GameObject&, const UiSpace&)>& fn) const {
    Visit(canvas.gameObject(), canvas.RootSpace(), fn);
}

void UiSystem::Paint(UiPainter& painter) {
    painter.Begin(screenSize());
    UiPaintContext ctx{painter, *this};
    // Remembers the clip the painter has now, across nodes and canvases, so SetClip is called only
    // when it changes.
    UiRect clip = UiSpace{}.clip;
    // Painting has its own list, so a HitTest made meanwhile, which refills hitCanvases_, cannot
    // change the one being iterated.
    CollectCanvases(paintCanvases_);
    for (Canvas* canvas : paintCanvases_) {
        ForEachNode(*canvas, [&ctx, &clip](GameObject& o, const UiSpace& space) {
            if (!(space.clip == clip)) {
                clip = space.clip;
                ctx.painter.SetClip(space.clipped() ? &clip : nullptr);
            }
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                auto* g = ComponentCast<UiGraphic>(o.GetComponentAt(i));
                if (g && g->isActiveAndEnabled()) g->Paint(ctx, space);
            }
        });
    }
    // Lifts a limit left by the last node drawn before the pass ends.
    if (UiSpace{}.clip != clip) painter.SetClip(nullptr);
    painter.End();
}

UiHit UiSystem::HitTest(glm::vec2 screenPoint) const {
    // With a 540x960 screen whose corner is at (100, 0) in the window, window point (150, 60)
    // becomes (50, 900).
    const glm::vec2 p = ToUi(screenPoint);
    UiHit hit;
    // Drawing order: the last target containing the point is the one on top.
    CollectCanvases(hitCanvases_);
    for (Canvas* canvas : hitCanvases_) {
        ForEachNode(*canvas, [&hit, p](GameObject& o, const UiSpace& space) {
            Button* button = nullptr;
            // The clip test keeps content scrolled out of its viewport from taking presses. The
            // whole hit is replaced each time, so a blocking rectangle over a button also clears
            // that button.
            if (BlocksTaps(o, button) && space.ScreenRect().Contains(p) && space.clip.Contains(p))
                hit = {&o, button};
        });
    }
    return hit;
}

PressLayer::Hit UiSystem::HitTestPress(glm::vec2 screenPoint) const {
    const UiHit hit = HitTest(screenPoint);
    // A blocking rectangle without a button gives true with a null control: the press is taken but
    // there is nothing to click.
    return {hit.object != nullptr, hit.button};
}

bool UiSystem::CanClick(const Component& control) const {
    const auto* button = ComponentCast<const Button>(&control);
    return button && button->clickable();
}

void UiSystem::Click(Component& control) {
    if (auto* button = ComponentCast<Button>(&control)) button->Click();
}

}  // namespace platform
