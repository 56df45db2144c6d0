// A directional light: it shines along its object's forward axis with a colour and intensity, and
// adds a soft two-tone ambient (sky side above, ground side below). Up to four lights count at once.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"

namespace platform {

class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.42f, 0.46f, 0.55f, 1.0f};  // light reaching surfaces that face up
    glm::vec4 groundColor{0.26f, 0.24f, 0.22f, 1.0f};   // light reaching surfaces that face down

    void Fields(FieldVisitor& v) override;

    // World direction the light travels in (unit length).
    glm::vec3 Direction() const;
};

}  // namespace platform
