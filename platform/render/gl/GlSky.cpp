/*
 * Draws the sky as a flat grid of triangles covering the screen, with one of two programs. The
 * constructor builds both programs and uploads the grid once; nothing in it depends on the camera.
 * Draw hands the inverse view-projection to the program, and uses InView to choose the costlier
 * sun program only when the core may show. Both programs must have built, or Draw does nothing.
 */
#include "platform/render/gl/GlSky.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlApi.hpp"
#include "platform/render/gl/RenderShaders.hpp"

namespace platform {

namespace {

// How far past the core's edge its rim fades (degrees), as the shader's smoothstep runs.
constexpr float kRimDegrees = 0.75f;

// Unprojects the same screen point on the near plane (z = -1) and the far plane (z = 1), and takes
// the direction between them. Each point is divided by its own w before the subtraction, as the
// inverse of a perspective matrix leaves w different at the two depths.
glm::vec3 RayDirection(const glm::mat4& inverse, glm::vec2 ndc) {
    const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    return glm::normalize(glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w);
}

}  // namespace

GlSky::GlSky() {
    plain_.Build("sky", {shaders::kSkyVertex}, {shaders::kSkyFragmentCommon, shaders::kSkyFragment});
    withSun_.Build("sky with sun", {shaders::kSkyVertex},
                   {shaders::kSkyFragmentCommon, shaders::kSkySunFragment});
    std::vector<glm::vec2> points;
    // Both loops include their last value, so 12 by 24 cells get 13 by 25 = 325 points. Column 0
    // lands at x = -1, column 6 at 0 and column 12 at 1.
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column <= kColumns; ++column)
            points.emplace_back(column * 2.0f / kColumns - 1.0f, row * 2.0f / kRows - 1.0f);
    std::vector<std::uint16_t> indices;
    // Points lie row by row, 13 to a row, so the first cell uses 0, 1, 14 and 0, 14, 13. The
    // highest index is 324, well within 16 bits; a much finer grid would need a wider type here
    // and in glDrawElements.
    const auto at = [](int row, int column) {
        return static_cast<std::uint16_t>(row * (kColumns + 1) + column);
    };
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            indices.insert(indices.end(), {at(row, column), at(row, column + 1), at(row + 1, column + 1),
                                           at(row, column), at(row + 1, column + 1), at(row + 1, column)});
    indexCount_ = static_cast<int>(indices.size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)), points.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
}

GlSky::~GlSky() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Tests against a cone around the middle ray that reaches the corners, so a direction just past
// the middle of a screen edge can still pass. With corners 40 degrees out and `degrees` at 3.75,
// anything up to 43.75 degrees from the middle counts. The clamps matter because rounding can push
// a dot product past 1, where acos gives NaN.
bool GlSky::InView(const glm::mat4& viewProjection, const glm::vec3& direction, float degrees) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const glm::vec3 middle = RayDirection(inverse, glm::vec2(0.0f));
    // The view's widest angle from its middle ray is at a corner.
    float widest = 0.0f;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
        widest = std::max(
            widest, std::acos(std::clamp(glm::dot(middle, RayDirection(inverse, corner)), -1.0f, 1.0f)));
    const float toSun = std::acos(std::clamp(glm::dot(middle, glm::normalize(direction)), -1.0f, 1.0f));
    return toSun <= widest + glm::radians(degrees);
}

int GlSky::Draw(const SkyLook& s, const glm::mat4& viewProjection, const glm::vec3& sunDirection) {
    if (!ok()) return 0;
    const float coreDegrees = s.sunSize * 0.5f;
    // The rim is part of what must be visible: a sunSize of 6 gives a core radius of 3 degrees and
    // a test radius of 3.75.
    const bool core = s.sun.a > 0.0f && InView(viewProjection, sunDirection, coreDegrees + kRimDegrees);
    ShaderProgram& program = core ? withSun_ : plain_;
    // Depth test on, writes off: the sky sits at depth 1, so it fills what the cleared depth still holds.
    glEnable(GL_DEPTH_TEST);
    // The default GL_LESS would reject the sky, whose depth equals the cleared value of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program.Use();
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(program.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(program.Uniform("uTop"), 1, glm::value_ptr(s.top));
    glUniform3fv(program.Uniform("uHorizon"), 1, glm::value_ptr(s.horizon));
    glUniform3fv(program.Uniform("uBottom"), 1, glm::value_ptr(s.bottom));
    glUniform1f(program.Uniform("uExponent"), s.exponent);
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
    glUniform4fv(program.Uniform("uSun"), 1, glm::value_ptr(s.sun));
    glUniform1f(program.Uniform("uSunSize"), s.sunSize);
    // Cosines fall as angles grow, so the rim's outer edge comes first as the smaller value: about
    // 0.9979 for 3.75 degrees, then 0.9986 for 3.
    if (core)
        glUniform2f(program.Uniform("uSunCore"), std::cos(glm::radians(coreDegrees + kRimDegrees)),
                    std::cos(glm::radians(coreDegrees)));
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
    glDepthFunc(GL_LESS);
    return 1;
}

}  // namespace platform
