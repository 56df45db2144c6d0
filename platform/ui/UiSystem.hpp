// The UI layer of one engine: finds the active canvases, lays out their rectangles, paints them over the
// world through the UiPainter it is handed (the render backend's in windowed runs; none headless) and
// answers which control lies under a screen point for input. Owns the fonts and the translation table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.hpp"
#include "platform/input/PressLayer.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Localization.hpp"
#include "platform/ui/UiRect.hpp"

namespace platform {

class Button;
class Canvas;
class GameObject;
class UiPainter;

// What a press at a point lands on: the topmost control or blocking rectangle, if any.
struct UiHit {
    GameObject* object = nullptr;
    Button* button = nullptr;  // set when that topmost target is a button (clickable or not)
    explicit operator bool() const { return object != nullptr; }
};

class UiSystem final : public PressLayer {
public:
    // The screen's logical size in pixels, asked whenever layout needs it (the window may be resized).
    // The "screen" is the play area, which may sit inside a larger window.
    using ScreenSize = std::function<glm::vec2()>;
    // Where that screen's top-left corner lies in the window, in window pixels (zero when unset).
    void SetScreenOrigin(std::function<glm::vec2()> origin) { screenOrigin_ = std::move(origin); }

    // Lays out and hit-tests the canvases of `world`; the translation table comes from `contentDir`.
    UiSystem(World& world, const std::string& contentDir, ScreenSize screenSize);
    // The UI serving `world`; nullptr when it runs without one.
    static UiSystem* Of(const World& world) { return world.systems().Find<UiSystem>(); }
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Layout is computed where it is read (drawing, hit tests, RectTransform queries), so a frame's UI
    // changes show without a separate pass; kept as the UI's place in the frame order.
    void Update();
    // Draws every active canvas through `painter`, after the world (tests pass one that records).
    void Paint(UiPainter& painter);

    // Active, enabled canvases in drawing order: by sortOrder, then scene order, then sibling order.
    std::vector<Canvas*> Canvases() const;
    // Visits every active object of a canvas, parents first, children in sibling order, with its space.
    void ForEachNode(Canvas& canvas, const std::function<void(GameObject&, const UiSpace&)>& fn) const;
    // The topmost target under `screenPoint`, given in window pixels with a top-left origin.
    UiHit HitTest(glm::vec2 screenPoint) const;
    glm::vec2 screenSize() const { return screenSize_(); }
    glm::vec2 screenOrigin() const { return screenOrigin_ ? screenOrigin_() : glm::vec2(0.0f); }
    // A point of the canvases' space (bottom-left origin) in window pixels (top-left origin).
    glm::vec2 ToWindow(glm::vec2 uiPoint) const {
        return screenOrigin() + glm::vec2(uiPoint.x, screenSize().y - uiPoint.y);
    }
    // The other way: a window point (top-left origin) in the canvases' space (y up from the play area's
    // bottom edge).
    glm::vec2 ToUi(glm::vec2 windowPoint) const {
        const glm::vec2 local = windowPoint - screenOrigin();
        return {local.x, screenSize().y - local.y};
    }

    // --- as Input's press layer: presses on controls never reach the world -------------------
    Hit HitTestPress(glm::vec2 screenPoint) const override;
    bool CanClick(const Component& control) const override;
    void Click(Component& control) override;

    Fonts& fonts() { return fonts_; }
    Localization& localization() { return localization_; }

    // Canvases join while enabled, so finding them never walks the world's objects.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    // Canvases() into `out`; the sort works in members kept between calls, so the hit test the bot runs
    // every frame and each paint allocate nothing once those have grown.
    void CollectCanvases(std::vector<Canvas*>& out) const;

    World& world_;
    // Every enabled canvas, nested ones too, in no particular order.
    std::vector<Canvas*> canvases_;
    // Scratch for CollectCanvases: each live canvas with the span of its draw position in drawKeys_.
    struct DrawEntry {
        Canvas* canvas;
        std::size_t begin, end;
    };
    mutable std::vector<DrawEntry> drawEntries_;
    mutable std::vector<int> drawKeys_;
    // The canvas lists of a hit test and a paint, reused.
    mutable std::vector<Canvas*> hitCanvases_;
    std::vector<Canvas*> paintCanvases_;
    ScreenSize screenSize_;
    std::function<glm::vec2()> screenOrigin_;
    Fonts fonts_;
    Localization localization_;
};

}  // namespace platform
