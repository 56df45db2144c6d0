/*
 * Paints UI shapes, text and embedded models straight away, in call order, over whatever the
 * framebuffer holds. Begin records the viewport and GL switches and sets the UI's state, and End
 * puts the switches back, so painting belongs between the two. A shape goes through AddQuad into
 * vertices_, and Flush draws and empties that list with the program of its mode. DrawModels hands
 * GL to the callback for a while, after which Resume and SetClip rebuild the UI's state. If the
 * programs fail to build, ok_ stays false and the painting calls do nothing.
 */
#include "platform/render/gl/GlUiPainter.hpp"

#include <algorithm>
#include <cstddef>

#include <glm/common.hpp>

#include <spdlog/spdlog.h>

#include "platform/render/gl/GlApi.hpp"

namespace platform {

namespace {

// Maps screen pixels to clip space with y growing upwards: on an 800 by 600 screen, (400, 600)
// becomes (0, 1), the middle of the top edge.
const char* kVertexShader = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Software GL runs both sides of every branch for every pixel, so each kind of shape has a program of
// its own. Box: params = (half width, half height, corner radius). Sector: (half width, half height,
// fill, ring thickness); the angle runs clockwise from 12 o'clock. Glyph: coverage from the red channel.
// Edges fade over one framebuffer pixel: uDensity of them to a screen pixel.
const char* kFragmentCommon = R"(in vec2 vLocal;
in vec2 vUv;
uniform float uDensity;
uniform vec4 uColor;
uniform vec4 uParams;
uniform sampler2D uTexture;
out vec4 fragColor;
void Cover(float alpha) {
    if (alpha <= 0.0) discard;
    fragColor = vec4(uColor.rgb, uColor.a * alpha);
}
)";

// `d` is the signed distance to the rounded outline, negative inside. For half sizes 50 and 20
// with radius 5, the point (50, 0) gives q = (5, -15) and d = 0, so half coverage, while the
// corner (50, 20) gives d of about 2.07 and is discarded at density 1.
const char* kBoxFragment = R"(void main() {
    vec2 q = abs(vLocal) - (uParams.xy - uParams.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uParams.z;
    Cover(clamp(0.5 - d * uDensity, 0.0, 1.0));
}
)";

// Dividing by the half sizes puts the rim at r = 1, so a rectangle that isn't square yields an
// ellipse. `px` is the smaller radius in framebuffer pixels: half size 20 at density 2 gives 40,
// and a thickness of 5 puts the ring's inner edge at 1 - 10/40 = 0.75. Thickness 0 leaves a full
// disc. Passing x before y to atan makes the angle start at the top; a fill of 0.25 keeps the
// first quarter turn, and 1 or more skips the cut.
const char* kSectorFragment = R"(const float TAU = 6.28318530718;
void main() {
    vec2 n = vLocal / uParams.xy;
    float r = length(n);
    float px = min(uParams.x, uParams.y) * uDensity;
    float alpha = clamp((1.0 - r) * px + 0.5, 0.0, 1.0);
    if (uParams.w > 0.0) alpha *= clamp((r - (1.0 - uParams.w * uDensity / px)) * px + 0.5, 0.0, 1.0);
    float a = atan(n.x, n.y);
    if (a < 0.0) a += TAU;
    if (uParams.z < 1.0 && a > uParams.z * TAU) alpha = 0.0;
    Cover(alpha);
}
)";

const char* kGlyphFragment = R"(void main() {
    Cover(texture(uTexture, vUv).r);
}
)";

void SetSwitch(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

}  // namespace

GlUiPainter::GlUiPainter(DrawModelList drawModels) : drawModels_(std::move(drawModels)) {
    ok_ = Compile();
}

GlUiPainter::~GlUiPainter() {
    // The painter owns the textures it made, so their names are dead once it is gone.
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlUiPainter::Compile() {
    // The order has to match the Mode enum, because Flush picks a program by mode.
    const char* fragments[kModeCount] = {kBoxFragment, kSectorFragment, kGlyphFragment};
    const char* names[kModeCount] = {"ui box", "ui sector", "ui glyph"};
    for (int mode = 0; mode < kModeCount; ++mode) {
        Program& p = programs_[mode];
        if (!p.program.Build(names[mode], {kVertexShader}, {kFragmentCommon, fragments[mode]})) {
            spdlog::error("ui: the UI will not be drawn");
            // Leaves vao_ and vbo_ at 0, which is why the destructor tests them.
            return false;
        }
        p.screen = p.program.Uniform("uScreen");
        p.density = p.program.Uniform("uDensity");
        p.color = p.program.Uniform("uColor");
        p.params = p.program.Uniform("uParams");
        p.texture = p.program.Uniform("uTexture");
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    return true;
}

void GlUiPainter::Begin(glm::vec2 screenSize) {
    // At least one pixel each way, as the vertex shader and ToFramebuffer divide by it.
    screen_ = glm::max(screenSize, glm::vec2(1.0f));
    // Saved even when ok_ is false, because End restores these switches in either case.
    savedDepth_ = glIsEnabled(GL_DEPTH_TEST);
    savedCull_ = glIsEnabled(GL_CULL_FACE);
    savedBlend_ = glIsEnabled(GL_BLEND);
    savedScissor_ = glIsEnabled(GL_SCISSOR_TEST);
    clip_.reset();
    if (!ok_) return;
    glGetIntegerv(GL_VIEWPORT, viewport_);
    // A viewport 1200 pixels tall over a 600 pixel screen gives 2. The lower bound keeps it above
    // zero, since the sector program divides by a product of it.
    density_ = std::max(static_cast<float>(viewport_[3]) / screen_.y, 1e-3f);
    glDisable(GL_SCISSOR_TEST);
    Resume();
}

void GlUiPainter::Resume() {
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 drawn over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniform values belong to a program, so each one needs them set while it is in use.
    for (Program& p : programs_) {
        p.program.Use();
        glUniform2f(p.screen, screen_.x, screen_.y);
        glUniform1f(p.density, density_);
        glUniform1i(p.texture, 0);
    }
    // Forces the next Flush to select its program, as the loop above left the last one in use.
    current_ = -1;
    glBindVertexArray(vao_);
}

// Only the four switches return to their earlier values; a pass that follows sets its own program,
// vertex array and blend function.
void GlUiPainter::End() {
    if (ok_) {
        glBindVertexArray(0);
        glUseProgram(0);
    }
    SetSwitch(GL_DEPTH_TEST, savedDepth_);
    SetSwitch(GL_CULL_FACE, savedCull_);
    SetSwitch(GL_BLEND, savedBlend_);
    SetSwitch(GL_SCISSOR_TEST, savedScissor_);
}

// The UI's screen fills the viewport, which may be letterboxed.
glm::ivec4 GlUiPainter::ToFramebuffer(const UiRect& rect) const {
    const glm::vec2 scale = glm::vec2(viewport_[2], viewport_[3]) / screen_;
    // Rounds outwards so that partly covered pixels are kept. At scale 2 with the viewport at x =
    // 100, a span from 10.25 to 20.25 becomes 20.5 to 40.5, then 20 to 41: x = 120, width 21. An
    // inverted rectangle ends with size 0, as GL rejects negative sizes.
    const glm::vec2 lo = glm::vec2(viewport_[0], viewport_[1]) + glm::floor(rect.min * scale);
    const glm::vec2 size =
        glm::max(glm::ceil(rect.max * scale) - glm::floor(rect.min * scale), glm::vec2(0.0f));
    return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(size.x),
            static_cast<int>(size.y)};
}

// The scissor box is in framebuffer pixels.
void GlUiPainter::SetClip(const UiRect* rect) {
    if (!ok_) return;
    // Keeps a copy, not the pointer, so that DrawModels can apply the same clip again later.
    clip_ = rect ? std::optional<UiRect>(*rect) : std::nullopt;
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const glm::ivec4 box = ToFramebuffer(*rect);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.z, box.w);
}

// The models get the rectangle as their viewport and a depth buffer of their own there, cleared first:
// the world's depth says nothing about a panel drawn over it.
void GlUiPainter::DrawModels(const UiRect& rect, const RenderList& models) {
    if (!ok_ || !drawModels_) return;
    // The viewport takes the whole rectangle and the scissor only the unclipped part, so a
    // half-hidden model is cut off, not squeezed.
    const UiRect shown = clip_ ? rect.Intersect(*clip_) : rect;
    const glm::ivec4 view = ToFramebuffer(rect), scissor = ToFramebuffer(shown);
    if (view.z <= 0 || view.w <= 0 || scissor.z <= 0 || scissor.w <= 0) return;
    // While vao_ is bound, an element buffer bound by the callback would be recorded in it.
    glBindVertexArray(0);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box and the depth mask, so both are set
    // before it; otherwise depth outside the panel would go too, or none at all.
    glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(view.x, view.y, view.z, view.w);
    drawModels_(models, static_cast<float>(view.w));
    Resume();
    // Resume leaves the scissor alone, so the panel's box has to be replaced by the caller's clip
    // or switched off.
    SetClip(clip_ ? &*clip_ : nullptr);
}

// Appends two triangles, a-b-d and a-d-e, without drawing. Local coordinates count from the
// centre: x from 10 to 30 gives -10 to 10, which the fragment programs compare with the half
// sizes.
void GlUiPainter::AddQuad(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec2 c = r.center();
    const Vertex a{r.min.x, r.min.y, r.min.x - c.x, r.min.y - c.y, uvMin.x, uvMin.y};
    const Vertex b{r.max.x, r.min.y, r.max.x - c.x, r.min.y - c.y, uvMax.x, uvMin.y};
    const Vertex d{r.max.x, r.max.y, r.max.x - c.x, r.max.y - c.y, uvMax.x, uvMax.y};
    const Vertex e{r.min.x, r.max.y, r.min.x - c.x, r.max.y - c.y, uvMin.x, uvMax.y};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Everything waiting in vertices_ shares one mode, colour, parameter set and texture, so callers
// flush before any of these changes.
void GlUiPainter::Flush(Mode mode, const glm::vec4& color, glm::vec4 params, unsigned texture) {
    if (vertices_.empty()) return;
    const Program& p = programs_[mode];
    if (current_ != mode) {
        p.program.Use();
        current_ = mode;
    }
    glUniform4f(p.color, color.r, color.g, color.b, color.a);
    glUniform4f(p.params, params.x, params.y, params.z, params.w);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The upload goes to the bound array buffer, a binding that vao_ does not carry.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Clearing keeps the vector's capacity, so later shapes seldom allocate.
    vertices_.clear();
}

void GlUiPainter::FillRect(const UiRect& rect, const glm::vec4& color, float cornerRadius) {
    if (!ok_) return;
    AddQuad(rect, {}, {});
    const glm::vec2 half = rect.size() * 0.5f;
    Flush(kBox, color, {half.x, half.y, cornerRadius, 0.0f}, 0);
}

void GlUiPainter::FillCircleSector(const UiRect& rect, float fill, float thickness, const glm::vec4& color) {
    if (!ok_) return;
    AddQuad(rect, {}, {});
    const glm::vec2 half = rect.size() * 0.5f;
    Flush(kSector, color, {half.x, half.y, fill, thickness}, 0);
}

unsigned GlUiPainter::CreateAlphaTexture(int width, int height, const std::uint8_t* pixels) {
    if (!ok_) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed bytes. With GL's default alignment of 4, a row 5 pixels wide would
    // be read as 8 bytes and the image would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_.push_back(tex);
    return tex;
}

// Overwrites the block at the texture's origin without changing its size, so width and height must
// fit what CreateAlphaTexture allocated.
void GlUiPainter::UpdateAlphaTexture(unsigned texture, int width, int height, const std::uint8_t* pixels) {
    if (!ok_ || texture == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
}

void GlUiPainter::DrawGlyphs(unsigned texture, std::span<const GlyphQuad> quads, const glm::vec4& color) {
    if (!ok_ || texture == 0) return;
    // The whole run goes out in a single draw call; an empty run adds nothing and Flush returns at
    // once.
    for (const GlyphQuad& q : quads) AddQuad({q.min, q.max}, q.uvMin, q.uvMax);
    Flush(kGlyph, color, {}, texture);
}

}  // namespace platform
