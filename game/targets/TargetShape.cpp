/*
 * Grows and shrinks the model with one looping tween, remembering the scale it started from.
 */
#include "game/targets/TargetShape.hpp"

#include "platform/core/Transform.hpp"
#include "platform/tween/TransformTweens.hpp"
#include "platform/tween/TweenManager.hpp"

namespace game {

void TargetShape::HitToScale(float scaleFactor) {
    platform::Transform& t = transform();
    if (punch_.IsActive()) {
        punch_.Kill();
        t.SetLocalScale(restScale_);
    } else {
        // The resting scale is read only while no punch runs; read in the middle of one, it would
        // store a grown size.
        restScale_ = t.localScale();
    }
    // From a resting scale of 1, a factor of 1.2 reaches 2.2 after 0.1 s and is back at 1 after
    // 0.2 s.
    punch_ = platform::TweenLocalScale(*platform::TweenManager::Of(world()), t, glm::vec3(scaleFactor),
                                       {.duration = kPunchSeconds,
                                        .ease = platform::Ease::Linear,
                                        .loops = 2,
                                        .loopType = platform::LoopType::Yoyo,
                                        .relative = true,
                                        .owner = identity()});
}

}  // namespace game
