// The visible model of a skin or a boss: answers a non-lethal hit with a short relative scale punch.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace game {

class TargetShape : public platform::Component {
public:
    static constexpr float kPunchSeconds = 0.1f;  // per way: out and back take twice this

    // Adds `scaleFactor` on each axis and returns, linear, 2 yoyo loops. A punch that comes while one
    // is still running starts again from the resting scale, so quick hits never leave the model grown.
    void HitToScale(float scaleFactor);
    bool IsPunching() const { return punch_.IsActive(); }

private:
    platform::TweenHandle punch_;
    glm::vec3 restScale_{1.0f};
};

}  // namespace game
