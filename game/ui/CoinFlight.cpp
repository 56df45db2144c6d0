/*
 * Answers each gem pickup by creating coins under the pill's "Diamond" mark and tweening them to
 * its centre. Fly converts the gem's world position to screen pixels and then to the mark's local
 * units, because the coins are its children. Each coin destroys itself through its completion
 * callback, and the last one also calls Landed for the punch.
 */
#include "game/ui/CoinFlight.hpp"

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/CircleFill.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace game {

void CoinFlight::Connect(platform::Connections& links) {
    if (GameManager* hub = GameManager::In(world())) Subscribe<&CoinFlight::Fly>(links, hub->OnGemHit, this);
}

void CoinFlight::Fly(GemPickup pickup) {
    auto* ui = platform::UiSystem::Of(world());
    auto* tweens = platform::TweenManager::Of(world());
    platform::Camera* camera = platform::Camera::main(world());
    platform::GameObject* mark = gameObject().Find("Diamond");
    auto* markRect = mark ? mark->GetComponent<platform::RectTransform>() : nullptr;
    // The mark's width is a divisor below, so an unsized mark ends the flight here, before a coin
    // is created.
    if (!ui || !tweens || !camera || !markRect || markRect->size().x <= 0.0f) return;
    const glm::vec2 screen = ui->screenSize();
    const glm::vec3 seen = camera->WorldToScreenPoint(pickup.where, screen);
    if (seen.z <= 0.0f) return;  // behind the camera: nothing to fly from
    // Screen pixels (the canvas's bottom-left origin) to the mark's own units.
    const platform::UiRect to = markRect->ScreenRect();
    // A mark 40 units wide that covers 80 pixels gives a scale of 2, so a gem 200 pixels left of
    // its centre starts at x = -100.
    const float scale = to.size().x / markRect->size().x;
    const glm::vec2 from = (glm::vec2(seen.x, screen.y - seen.y) - to.center()) / scale;
    const auto* look = mark->GetComponent<platform::CircleFill>();
    const platform::Ref<CoinFlight> self(this);
    for (int i = 0; i < kCoins; ++i) {
        platform::GameObject* coin = world().CreateObject("Coin", mark);
        auto* rect = coin->AddComponent<platform::RectTransform>();
        // Centre anchors make position zero the middle of the mark, the same origin that `from` is
        // measured from.
        rect->layout.anchorMin = rect->layout.anchorMax = {0.5f, 0.5f};
        rect->layout.sizeDelta = {kCoinSize, kCoinSize};
        auto* fill = coin->AddComponent<platform::CircleFill>();
        if (look) fill->color = look->color;
        // A small spread, so the coins read as several.
        const glm::vec2 spread{static_cast<float>(i - 1) * 14.0f, static_cast<float>(i % 2) * 12.0f};
        // The three coins are offset by (-14, 0), (0, 12) and (14, 0), in the mark's units.
        coin->transform().SetLocalPosition({from + spread, 0.0f});
        const platform::Ref<platform::GameObject> held(coin);
        // The flights are equally long, so the coin with the largest delay lands last: 0.12 s of
        // delay plus 0.45 s of flight, 0.57 s after the pickup.
        const bool last = i == kCoins - 1;
        platform::TweenLocalPosition(*tweens, coin->transform(), {0.0f, 0.0f, 0.0f},
                                     {.duration = kFlightSeconds,
                                      .delay = kStagger * static_cast<float>(i),
                                      .ease = platform::Ease::InQuad,
                                      .owner = coin->identity(),
                                      .onComplete = [self, held, last] {
                                          // The component is tested first because both the removal
                                          // of the coin and the punch go through it.
                                          if (!self) return;
                                          if (held) self->world().Destroy(held.Get());
                                          if (last) self->Landed();
                                      }});
    }
}

void CoinFlight::Landed() {
    // The mark is looked up again because it may have gone while the coins were in the air.
    platform::GameObject* mark = gameObject().Find("Diamond");
    auto* tweens = platform::TweenManager::Of(world());
    if (!mark || !tweens) return;
    // A new punch starts from the rest size, never from the middle of the last one.
    punch_.Kill();
    // Ending a tween midway can leave the mark enlarged, so the scale is put back by hand; the
    // rest size is taken to be 1 on each axis.
    mark->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    punch_ =
        platform::PunchLocalScale(*tweens, mark->transform(), {.punch = {0.35f, 0.35f, 0.0f}, .vibrato = 4},
                                  {.duration = 0.25f, .owner = mark->identity()});
}

}  // namespace game
