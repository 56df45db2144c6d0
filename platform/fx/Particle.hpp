// One live particle of a ParticleEmitter, in world space; the renderer draws each as a small quad or
// cube of `size` and `color`, turned by `angle` degrees about its view axis.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float angle = 0.0f;  // degrees
    float spin = 0.0f;   // degrees per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float startAlpha = 1.0f;
};

}  // namespace platform
