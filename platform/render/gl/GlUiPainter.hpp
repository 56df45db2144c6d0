// UiPainter over OpenGL 3.3 core or OpenGL ES 3.0 (WebGL2) with a small program per shape: rounded boxes and
// circle sectors as distance fields, glyphs from coverage textures; models in a rectangle through the backend
// that owns it. Needs a current GL context, and saves and restores the depth, cull and blend switches
// so the world pass's state survives.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/render/ModelPainter.hpp"
#include "platform/render/gl/ShaderProgram.hpp"
#include "platform/ui/UiPainter.hpp"

namespace platform {

class GlUiPainter final : public UiPainter, public ModelPainter {
public:
    // Draws a model list into the viewport set for it, that many pixels tall (the backend's lit pass).
    using DrawModelList = std::function<void(const RenderList&, float viewHeight)>;
    explicit GlUiPainter(DrawModelList drawModels = {});
    ~GlUiPainter() override;
    GlUiPainter(const GlUiPainter&) = delete;
    GlUiPainter& operator=(const GlUiPainter&) = delete;

    void Begin(glm::vec2 screenSize) override;
    void End() override;
    float pixelDensity() const override { return density_; }
    void SetClip(const UiRect* rect) override;
    void FillRect(const UiRect& rect, const glm::vec4& color, float cornerRadius) override;
    void FillCircleSector(const UiRect& rect, float fill, float thickness, const glm::vec4& color) override;
    unsigned CreateAlphaTexture(int width, int height, const std::uint8_t* pixels) override;
    void UpdateAlphaTexture(unsigned texture, int width, int height, const std::uint8_t* pixels) override;
    void DrawGlyphs(unsigned texture, std::span<const GlyphQuad> quads, const glm::vec4& color) override;
    void DrawModels(const UiRect& rect, const RenderList& models) override;

private:
    struct Vertex {
        float x, y;    // screen pixels
        float lx, ly;  // pixels from the shape's centre
        float u, v;    // texture coordinates
    };
    enum Mode { kBox = 0, kSector = 1, kGlyph = 2, kModeCount = 3 };
    // The program of one mode and its uniforms' locations.
    struct Program {
        ShaderProgram program;
        int screen = -1, density = -1, color = -1, params = -1, texture = -1;
    };

    void AddQuad(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax);
    void Flush(Mode mode, const glm::vec4& color, glm::vec4 params, unsigned texture);
    bool Compile();
    // The UI's state, as Begin sets it, after something else drew.
    void Resume();
    // Framebuffer pixels (x, y, width, height) of a rectangle of the UI's screen.
    glm::ivec4 ToFramebuffer(const UiRect& rect) const;

    bool ok_ = false;
    Program programs_[kModeCount];
    int current_ = -1;  // the mode whose program is in use, -1 when unknown
    unsigned vao_ = 0, vbo_ = 0;
    glm::vec2 screen_{1.0f};
    float density_ = 1.0f;
    int viewport_[4] = {0, 0, 1, 1};  // where the UI's screen lies in the framebuffer
    std::vector<Vertex> vertices_;
    std::vector<unsigned> textures_;
    bool savedDepth_ = false, savedCull_ = false, savedBlend_ = false, savedScissor_ = false;
    std::optional<UiRect> clip_;
    DrawModelList drawModels_;
};

}  // namespace platform
