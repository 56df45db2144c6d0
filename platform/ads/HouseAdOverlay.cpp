/*
 * Builds a full-screen advertisement out of UI objects and runs the countdown that unlocks its
 * close button. The constructor creates the whole tree under one root canvas and keeps references
 * to the root, the button and its label. Tick lowers the remaining time, and ShowRemaining turns
 * it into the label's text and the button's interactable flag. Pressing the button only calls the
 * closed callback; the overlay disappears when its owner destroys it.
 */
#include "platform/ads/HouseAdOverlay.hpp"

#include <cmath>
#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/BoxShape.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace platform {

namespace {

// Above every canvas the scenes make.
constexpr int kOverlaySortOrder = 10000;

// Splits a 0xRRGGBB value into channels from 0 to 1: 0xe0663a gives 224, 102 and 58, each divided
// by 255, or about 0.88, 0.40 and 0.23.
glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

RectTransform* Rect(GameObject& o, RectLayout layout) {
    auto* rect = o.AddComponent<RectTransform>();
    rect->layout = layout;
    return rect;
}

// Anchors and pivot all sit at the middle, so `at` is the offset from the parent's centre to this
// rectangle's centre, with y pointing up.
RectLayout Centered(glm::vec2 size, glm::vec2 at) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at};
}

// A null term adds no LocalizedText, which leaves the label's text to the caller; the close label
// needs this because ShowRemaining writes it.
TextLabel* Text(GameObject& parent, const char* name, RectLayout layout, const char* term, float size,
                glm::vec4 color, bool bold) {
    GameObject* o = parent.world().CreateObject(name, &parent);
    Rect(*o, layout);
    auto* label = o->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->wrap = true;
    if (term) o->AddComponent<LocalizedText>()->SetTerm(term);
    return label;
}

void Box(GameObject& o, glm::vec4 color, float corner) {
    auto* box = o.AddComponent<BoxShape>();
    box->color = color;
    box->cornerRadius = corner;
}

}  // namespace

HouseAdOverlay::HouseAdOverlay(World& world, float countdown, std::function<void()> closed)
    : world_(world), remaining_(countdown) {
    GameObject* root = world.CreateObject("HouseAd", nullptr, &world.persistentScene());
    root_.Set(root);
    auto* canvas = root->AddComponent<Canvas>();
    // The sizes below are in these reference units, so the card of 460 by 640 leaves 40 free on
    // either side of a 540 wide canvas.
    canvas->referenceResolution = {540.0f, 960.0f};
    canvas->sortOrder = kOverlaySortOrder;

    // The backdrop covers the whole screen and takes every press, so nothing behind it is tapped.
    GameObject* backdrop = world.CreateObject("Backdrop", root);
    Rect(*backdrop, RectLayout::Stretch())->raycastTarget = true;
    Box(*backdrop, Rgb(0x10131c, 0.94f), 0.0f);

    GameObject* card = world.CreateObject("Card", root);
    Rect(*card, Centered({460.0f, 640.0f}, {0.0f, -10.0f}));
    Box(*card, Rgb(0xf7efe1), 28.0f);
    GameObject* banner = world.CreateObject("Banner", card);
    // Anchored along the card's whole top edge, so the width is relative to the card: 460 - 40 =
    // 420. It is 300 tall and hangs 20 below the top.
    Rect(*banner, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-40.0f, 300.0f}, {0.0f, -20.0f}});
    Box(*banner, Rgb(0xe0663a), 22.0f);
    GameObject* ring = world.CreateObject("Ring", banner);
    Rect(*ring, Centered({180.0f, 180.0f}, {0.0f, 0.0f}));
    // A corner radius of half the side makes a circle: 90 for 180 here, then 55 for 110 and 22 for
    // 44 in the nested ones.
    Box(*ring, Rgb(0xffffff), 90.0f);
    GameObject* bull = world.CreateObject("Bull", ring);
    Rect(*bull, Centered({110.0f, 110.0f}, {0.0f, 0.0f}));
    Box(*bull, Rgb(0xe0663a), 55.0f);
    GameObject* eye = world.CreateObject("Eye", bull);
    Rect(*eye, Centered({44.0f, 44.0f}, {0.0f, 0.0f}));
    Box(*eye, Rgb(0x2b2f3a), 22.0f);

    Text(*card, "Tag", Centered({400.0f, 36.0f}, {0.0f, 290.0f}), "Ads/Sponsored", 22.0f, Rgb(0xffffff),
         true);
    Text(*card, "Headline", Centered({400.0f, 80.0f}, {0.0f, -40.0f}), "Ads/Headline", 40.0f, Rgb(0x2b2f3a),
         true);
    Text(*card, "Body", Centered({400.0f, 120.0f}, {0.0f, -140.0f}), "Ads/Body", 26.0f, Rgb(0x4a5060), false);
    GameObject* cta = world.CreateObject("CallToAction", card);
    Rect(*cta, Centered({300.0f, 76.0f}, {0.0f, -250.0f}));
    Box(*cta, Rgb(0x35c46a), 38.0f);
    Text(*cta, "Label", RectLayout::Stretch(), "Ads/Play", 32.0f, Rgb(0xffffff), true);

    // The close control sits in the top right corner and counts down before it can be pressed.
    GameObject* close = world.CreateObject("Close", root);
    Rect(*close, {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {76.0f, 76.0f}, {-24.0f, -24.0f}});
    Box(*close, Rgb(0xffffff, 0.9f), 38.0f);
    auto* button = close->AddComponent<Button>();
    // Locked until ShowRemaining finds no seconds left.
    button->interactable = false;
    // The subscription is kept in a member, so the listener is tied to the overlay's lifetime.
    closeClick_ = button->AddListener([closed = std::move(closed)] {
        if (closed) closed();
    });
    close_.Set(button);
    closeLabel_.Set(Text(*close, "Label", RectLayout::Stretch(), nullptr, 34.0f, Rgb(0x2b2f3a), true));
    // Must come after close_ and closeLabel_ are set, since it writes through both. A countdown of
    // zero shows the X and unlocks the button right here.
    ShowRemaining();
}

HouseAdOverlay::~HouseAdOverlay() {
    // Hidden now, so the very next press reaches the game again; the objects go at the end of the frame.
    if (GameObject* root = root_.Get()) {
        root->SetActive(false);
        world_.Destroy(root);
    }
}

// The last step may take remaining_ below zero, which ShowRemaining and countdownOver both treat
// as finished.
void HouseAdOverlay::Tick(float deltaTime) {
    if (remaining_ > 0.0f) remaining_ -= deltaTime;
    ShowRemaining();
}

void HouseAdOverlay::ShowRemaining() {
    // Rounded up, so a number stays on show until its second is fully spent: 4.2 shows 5, 0.1
    // shows 1, and 0 or less becomes the X.
    const int seconds = remaining_ > 0.0f ? static_cast<int>(std::ceil(remaining_)) : 0;
    // Touches the label and button only when the whole second changes. shownSeconds_ starts at -1,
    // which no result matches, so the first call gets through.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (TextLabel* label = closeLabel_.Get()) label->SetText(seconds > 0 ? std::to_string(seconds) : "X");
    if (Button* b = close_.Get()) b->interactable = seconds == 0;
}

Button* HouseAdOverlay::closeButton() const {
    return close_.Get();
}

}  // namespace platform
