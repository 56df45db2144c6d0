// The colour seam tweens use: a component with a colour (a mesh renderer, a UI box, a label) also
// derives from Tintable, so a TweenAnimation can fade it without knowing its type. Main thread only.
#pragma once

#include <glm/vec4.hpp>

namespace platform {

class Tintable {
public:
    virtual ~Tintable() = default;
    // Linear RGBA, alpha in 0..1.
    virtual glm::vec4 TweenColor() const = 0;
    virtual void SetTweenColor(const glm::vec4& rgba) = 0;
};

}  // namespace platform
