#include "game/ui/Hints.hpp"

#include <vector>

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"

namespace game {

namespace {
void Show(platform::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Every active object under `o`, deepest last, so switching them off one by one misses none.
void CollectActive(platform::GameObject& o, std::vector<platform::GameObject*>& out) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        platform::GameObject* child = o.GetChild(i);
        if (!child->activeSelf()) continue;
        out.push_back(child);
        CollectActive(*child, out);
    }
}
}  // namespace

void Hints::Awake() {
    tapToShoot = gameObject().Find("TapToShoot");
    boss = gameObject().Find("Boss");
}

void Hints::Connect(platform::Connections& links) {
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&Hints::ShowTapToShoot>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&Hints::HideTapToShoot>(links, hub->OnPlayerFireBegan, this);
    Subscribe<&Hints::ShowBossHint>(links, hub->OnReachFinalTarget, this);
}

float Hints::ScreenWidth() const {
    for (platform::GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* canvas = o->GetComponent<platform::Canvas>()) {
            if (canvas->referenceResolution.x > 0.0f) return canvas->referenceResolution.x;
            return canvas->screenSize().x / canvas->scaleFactor();
        }
    return 0.0f;
}

void Hints::HideAllHints() {
    std::vector<platform::GameObject*> active;
    CollectActive(gameObject(), active);
    // A descendant named like the group's root is not a hint and stays.
    for (platform::GameObject* o : active)
        if (o->name() != gameObject().name()) o->SetActive(false);
}

void Hints::ShowTapToShoot() {
    HideAllHints();
    Show(tapToShoot.Get(), true);
}

void Hints::HideTapToShoot(Shot shot) {
    Show(tapToShoot.Get(), false);
    if (shot.level != 1) return;
    Show(gameObject().Find("Avoid"), shot.station == 1);
}

void Hints::ShowBossHint() {
    if (!boss) return;
    auto* tweens = platform::TweenManager::Of(world());
    if (!tweens) return;
    // A warning still on its way is ended first, so two never pull at the same object.
    bossSlide_.Kill();
    boss->SetActive(true);
    const float width = ScreenWidth();
    platform::Transform& t = boss->transform();
    // Absolutely from one width to the right, wherever the last warning left it.
    glm::vec3 start = t.localPosition();
    start.x = width;
    t.SetLocalPosition(start);
    const platform::TweenSettings in{.duration = kSlideDuration, .owner = identity()};
    const platform::TweenSettings out{.duration = kSlideDuration, .delay = kBossWait, .owner = identity()};
    bossSlide_ = tweens->Sequence({.owner = identity()})
                     .Append(platform::TweenLocalPositionAxis(*tweens, t, platform::Axis::X, 0.0f, in))
                     .Append(platform::TweenLocalPositionAxis(*tweens, t, platform::Axis::X, -width, out));
}

}  // namespace game
