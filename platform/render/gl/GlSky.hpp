// The sky behind the world in the GL backend: a gradient by elevation with the sun's glow, lit on a
// coarse grid over the screen, and the sun's sharp core per pixel only when it can be in view. Drawn at
// the far plane with depth writes off, so it fills only what the world left uncovered. Needs a current
// GL 3.3 core or OpenGL ES 3.0 context for its whole life. Main thread only.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/gl/ShaderProgram.hpp"

namespace platform {

struct SkyLook {
    glm::vec3 top{0.0f}, horizon{0.0f}, bottom{0.0f};
    float exponent = 1.0f;
    glm::vec4 sun{0.0f};   // colour, and the glow's strength in alpha (0: no sun)
    float sunSize = 6.0f;  // degrees across the core
    float fogStart = 0.0f, fogEnd = 0.0f;
};

class GlSky {
public:
    // Rows and columns of the screen grid the gradient is lit on.
    static constexpr int kColumns = 12, kRows = 24;

    GlSky();
    ~GlSky();
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;

    bool ok() const { return plain_.ok() && withSun_.ok(); }
    // Draws `look` seen through `viewProjection`; `sunDirection` points towards the sun. Leaves depth
    // testing on with GL_LESS, depth writes and blending off, face culling off. Returns the draws made.
    int Draw(const SkyLook& look, const glm::mat4& viewProjection, const glm::vec3& sunDirection);

    // True when some ray of `viewProjection` lies within `degrees` of `direction`.
    static bool InView(const glm::mat4& viewProjection, const glm::vec3& direction, float degrees);

private:
    ShaderProgram plain_, withSun_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    int indexCount_ = 0;
};

}  // namespace platform
