/*
 * Flashes an obstacle with one colour tween per mesh renderer; without a tween manager the tints
 * stay untouched.
 */
#include "game/targets/Obstacle.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

void Obstacle::Flash() {
    auto* tweens = platform::TweenManager::Of(world());
    if (!tweens) return;
    // Out and back is one yoyo pair of loops.
    const float swing = kFlashSeconds / static_cast<float>(2 * kFlashes);
    // With the header's values each renderer runs 2 * 2 = 4 loops of 0.36 / 4 = 0.09 seconds, two
    // out and two back.
    for (platform::MeshRenderer* mesh : gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
        // The callbacks run after this loop has moved on, so they keep a Ref and test it before
        // use, in case the renderer is gone by then.
        const platform::Ref<platform::MeshRenderer> held(mesh);
        const glm::vec4 rest = mesh->color;
        tweens->To<glm::vec4>([held, rest] { return held ? held->color : rest; },
                              [held](const glm::vec4& c) {
                                  if (held) held->color = c;
                              },
                              kFlashTint,
                              {.duration = swing,
                               .ease = platform::Ease::Linear,
                               .loops = 2 * kFlashes,
                               .loopType = platform::LoopType::Yoyo,
                               .owner = mesh->gameObject().identity(),
                               .onComplete = [held, rest] {
                                   if (held) held->color = rest;
                               }});
    }
}

}  // namespace game
