/*
 * Hands the light's colours and intensity to a field visitor and derives its direction from the
 * object's forward axis at each call.
 */
#include "platform/render/Light.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace platform {

void Light::Fields(FieldVisitor& v) {
    v("color", color);
    v("intensity", intensity);
    v("ambientColor", ambientColor);
    v("groundColor", groundColor);
}

glm::vec3 Light::Direction() const {
    return glm::normalize(transform().forward());
}

}  // namespace platform
