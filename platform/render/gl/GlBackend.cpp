#include "platform/render/gl/GlBackend.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/fx/ParticleEmitter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/render/SkyMaterial.hpp"
#include "platform/render/gl/GlApi.hpp"
#include "platform/render/gl/GlMesh.hpp"
#include "platform/render/gl/GlSky.hpp"
#include "platform/render/gl/GlStreamedMesh.hpp"
#include "platform/render/gl/GlUiPainter.hpp"
#include "platform/render/gl/RenderShaders.hpp"
#include "platform/render/mesh/ParticleQuads.hpp"

namespace platform {

namespace {

// Raises authored colours to the power 2.2 so light can be summed linearly: 0.5 becomes about
// 0.22. Negative channels are cut to 0 first, because pow is undefined for them.
glm::vec3 ToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

}  // namespace

void GlBackend::LitProgram::Build(const char* name, const char* vertex, const char* fragment) {
    program.Build(name, {shaders::kLitVertexCommon, vertex}, {shaders::kFogFragmentCommon, fragment});
    model = program.Uniform("uModel");
    normal = program.Uniform("uNormalMatrix");
    color = program.Uniform("uColor");
    specular = program.Uniform("uSpecular");
    emission = program.Uniform("uEmission");
}

GlBackend::GlBackend() : cache_(UploadMesh, ReleaseMesh), statics_(UploadMesh, ReleaseMesh) {
    matte_.Build("matte", shaders::kMatteVertex, shaders::kMatteFragment);
    shiny_.Build("shiny", shaders::kShinyVertex, shaders::kShinyFragment);
    sky_ = std::make_unique<GlSky>();
    stream_ = std::make_unique<GlStreamedMesh>();
    ui_ = std::make_unique<GlUiPainter>(
        [this](const RenderList& list, float viewHeight) { DrawModels(list, viewHeight); });
}

GlBackend::~GlBackend() {
    cache_.Clear();
    statics_.Clear();
}

bool GlBackend::ok() const {
    return matte_.program.ok() && shiny_.program.ok() && sky_->ok();
}

void GlBackend::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    viewport_[0] = viewport_[1] = 0;
    viewport_[2] = width_;
    viewport_[3] = height_;
}

void GlBackend::SetViewport(int x, int y, int width, int height) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = std::max(width, 1);
    viewport_[3] = std::max(height, 1);
}

UiPainter* GlBackend::uiPainter() {
    return ui_.get();
}

void GlBackend::Draw(const RenderList& list) {
    stats_ = {};
    BeginFrame(list);
    const bool bordered = viewport_[2] < width_ || viewport_[3] < height_;
    if (ok() && list.camera && bordered) {
        // The bars beside the play area: the same sky seen through a wider frame with the same vertical
        // view, so it runs on behind the play area without a seam.
        glViewport(0, 0, width_, height_);
        DrawSky(list,
                list.camera->ProjectionMatrix(static_cast<float>(width_) / static_cast<float>(height_)));
    }
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    if (ok() && list.camera) {
        const glm::vec3 fogColor = lastSky_ ? lastSky_->horizon : glm::vec3(list.camera->clearColor);
        const glm::vec2 fog = lastSky_ ? glm::vec2(lastSky_->fogStart, lastSky_->fogEnd) : glm::vec2(0.0f);
        SetFrameUniforms(list, fogColor, fog, static_cast<float>(height_));
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        DrawOpaque(list.opaque, true);
        // The sky after the opaque world, at the far plane: only the pixels nothing covers are shaded.
        DrawSky(list, list.projection);
        // The lit programs keep their frame uniforms; the sky only changed program and face culling.
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(list.blended, Pass::Any);
        DrawParticles(list);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    cache_.EndFrame();
}

// Remembers the sky to draw and clears to its horizon (or the camera's colour when no sky was seen).
void GlBackend::BeginFrame(const RenderList& list) {
    if (list.sky) {
        const SkyMaterial& s = *list.sky;
        if (!lastSky_) lastSky_ = std::make_unique<SkyLook>();
        *lastSky_ = {glm::vec3(s.topColor),
                     glm::vec3(s.horizonColor),
                     glm::vec3(s.bottomColor),
                     s.exponent,
                     s.sunColor,
                     s.sunSize,
                     s.fogStart,
                     s.fogEnd};
    }
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor box and the depth mask; either one left from earlier drawing would
    // leave stale colour or depth behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glm::vec4 clear(0.0f, 0.0f, 0.0f, 1.0f);
    if (lastSky_)
        clear = glm::vec4(lastSky_->horizon, 1.0f);
    else if (list.camera)
        clear = list.camera->clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::DrawSky(const RenderList& list, const glm::mat4& projection) {
    if (!lastSky_) return;
    const glm::vec3 sunDirection = list.lights.count > 0 ? -list.lights.direction[0] : glm::vec3(0, 1, 0);
    stats_.drawCalls += sky_->Draw(*lastSky_, projection * list.view, sunDirection);
    current_ = nullptr;
}

void GlBackend::DrawModels(const RenderList& list, float viewHeight) {
    if (!ok()) return;
    SetFrameUniforms(list, glm::vec3(0.0f), glm::vec2(0.0f), viewHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawOpaque(list.opaque, false);
    if (!list.blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(list.blended, Pass::Any);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

void GlBackend::SetFrameUniforms(const RenderList& list, const glm::vec3& fogColor, glm::vec2 fog,
                                 float viewHeight) {
    const glm::mat4 viewProjection = list.projection * list.view;
    const LightSet& l = list.lights;
    glm::vec3 colors[LightSet::kMaxLights];
    for (int i = 0; i < l.count; ++i) colors[i] = ToLinear(l.color[i]) * l.intensity[i];
    // The fog's share grows linearly from its start to its end: distance * scale + offset.
    const glm::vec2 fogLine = fog.y > fog.x ? glm::vec2(1.0f, -fog.x) / (fog.y - fog.x) : glm::vec2(0.0f);
    for (LitProgram* lit : {&matte_, &shiny_}) {
        ShaderProgram& p = lit->program;
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(list.cameraPosition));
        glUniform1i(p.Uniform("uLightCount"), l.count);
        if (l.count > 0) {
            glUniform3fv(p.Uniform("uLightDirection"), l.count, glm::value_ptr(l.direction[0]));
            glUniform3fv(p.Uniform("uLightColor"), l.count, glm::value_ptr(colors[0]));
        }
        glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(ToLinear(l.ambientSky)));
        glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(ToLinear(l.ambientGround)));
        glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
        glUniform2fv(p.Uniform("uFog"), 1, glm::value_ptr(fogLine));
    }
    current_ = nullptr;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Rows of the view-projection matrix combine into the clip planes (w +- x, w +- y, w +- z >= 0).
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            glm::vec4 p;
            for (int c = 0; c < 4; ++c)
                p[c] = viewProjection[c][3] + (sign ? -1.0f : 1.0f) * viewProjection[c][i];
            const float len = glm::length(glm::vec3(p));
            planes_[i * 2 + sign] = len > 0.0f ? p / len : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        }
    eye_ = list.cameraPosition;
    fogEnd_ = fog.y > fog.x ? fog.y : 0.0f;
    pixelsPerUnit_ = list.projection[1][1] * viewHeight * 0.5f;
}

GlBackend::Placed GlBackend::Place(const GpuMesh& mesh, const glm::mat4& model) const {
    const glm::vec3 center = glm::vec3(model * glm::vec4(mesh.center, 1.0f));
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    return PlaceSphere(center, mesh.radius * scale);
}

GlBackend::Placed GlBackend::PlaceSphere(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return Placed::Hidden;
    const float distance = glm::length(center - eye_);
    if (fogEnd_ > 0.0f && distance - radius > fogEnd_) return Placed::Hidden;
    const float pixels = radius * pixelsPerUnit_;
    if (pixels < kFarPixels * distance) return Placed::Far;
    return pixels < kCoarsePixels * distance ? Placed::Small : Placed::Near;
}

void GlBackend::Use(LitProgram& lit) {
    if (current_ == &lit) return;
    lit.program.Use();
    current_ = &lit;
    // Colour and material repeat across draws of one kind of model; only changes are uploaded.
    constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();  // differs from every value
    lit.lastColor = glm::vec4(kUnset);
    lit.lastSpecular = lit.lastEmission = kUnset;
}

void GlBackend::SetMaterial(LitProgram& lit, const glm::vec4& color, float specular, float emission) {
    if (color != lit.lastColor) glUniform4fv(lit.color, 1, glm::value_ptr(lit.lastColor = color));
    if (emission != lit.lastEmission) glUniform1f(lit.emission, lit.lastEmission = emission);
    // The highlight fades with emission as the lit colour does.
    const float highlight = specular * (1.0f - emission);
    if (&lit == &shiny_ && highlight != lit.lastSpecular)
        glUniform1f(lit.specular, lit.lastSpecular = highlight);
}

// Matte models first: the pixels of highlighted ones, far dearer, are then shaded only where nothing
// nearer already covers them. Each pass keeps the list's nearest-first order, and draws the merged
// scenery after the models that stand in front of it.
void GlBackend::DrawOpaque(const std::vector<DrawItem>& items, bool merged) {
    if (merged) {
        staticItems_.clear();
        for (const DrawItem& item : items)
            if (item.renderer->isStatic) staticItems_.push_back(&item);
        statics_.Update(staticItems_);
    }
    DrawItems(items, Pass::Matte, merged);
    if (merged) DrawStatic(Pass::Matte);
    DrawItems(items, Pass::Shiny, merged);
    if (merged) DrawStatic(Pass::Shiny);
}

// Each member is culled and given its detail as it would be drawn alone; consecutive members at one
// detail draw as one range. Members hidden out of view count as culled.
void GlBackend::DrawStatic(Pass pass) {
    for (const StaticBatch::Group& g : statics_.groups()) {
        if ((pass == Pass::Matte) == g.material.highlight) continue;
        staticDetail_.clear();
        for (const StaticBatch::Member& m : g.members) {
            const Placed placed = PlaceSphere(m.center, m.radius);
            staticDetail_.push_back(placed == Placed::Hidden  ? -1
                                    : placed == Placed::Near  ? 0
                                    : placed == Placed::Small ? 1
                                                              : 2);
            if (placed == Placed::Hidden)
                ++stats_.culled;
            else
                ++stats_.models;
        }
        staticRuns_.clear();
        StaticBatch::Runs(g, staticDetail_, staticRuns_);
        if (staticRuns_.empty()) continue;
        UseMerged(g.material);
        for (const StaticBatch::Run& run : staticRuns_) {
            DrawMeshRange(g.mesh[run.detail], run.first, run.count);
            ++stats_.drawCalls;
            stats_.triangles += run.count / 3;
        }
    }
}

// Small models are merged per material and drawn after the pass's own draws, except among blended
// ones, where only neighbours in the farthest-first order merge, so the order holds.
void GlBackend::DrawItems(const std::vector<DrawItem>& items, Pass pass, bool skipStatic) {
    const bool ordered = pass == Pass::Any;
    front_ = 0;  // others may have turned it
    SetFrontFace(GL_CW);
    for (const DrawItem& item : items) {
        MeshRenderer& r = *item.renderer;
        const bool matte = !r.HasHighlight();
        if ((pass == Pass::Matte && !matte) || (pass == Pass::Shiny && matte)) continue;
        if (skipStatic && r.isStatic) continue;
        const std::string* key = &r.ModelKey();
        const GpuMesh* mesh = &cache_.Get(*key, [&r] { return r.BuildMesh(); });
        if (mesh->indexCount == 0) continue;
        const Placed placed = Place(*mesh, item.model);
        if (placed == Placed::Hidden) {
            ++stats_.culled;
            continue;
        }
        if (placed != Placed::Near) {
            const auto detail =
                placed == Placed::Far ? MeshRenderer::Detail::Far : MeshRenderer::Detail::Coarse;
            const std::string& coarseKey = r.ModelKey(detail);
            const GpuMesh& coarse = cache_.Get(coarseKey, [&r, detail] { return r.BuildMesh(detail); });
            if (coarse.indexCount > 0) {
                mesh = &coarse;
                key = &coarseKey;
            }
        }
        ++stats_.models;
        const MeshData& data = cache_.Data(*key);
        if (data.vertices.size() <= kMergeVertices) {
            Merge(item, data, LitMaterial::Of(r), ordered);
            continue;
        }
        if (ordered) FlushMerges();
        LitProgram& lit = matte ? matte_ : shiny_;
        Use(lit);
        const glm::mat3 linear(item.model);
        // The world is left-handed (x right, y up, z forward) and the view keeps that handedness, so
        // outward faces (counterclockwise by the right-hand rule) show up clockwise on screen; a
        // mirroring scale turns that over.
        SetFrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(lit.normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        SetMaterial(lit, item.color, r.specular, r.emission);
        DrawMesh(*mesh);
        ++stats_.drawCalls;
        stats_.triangles += mesh->indexCount / 3;
    }
    FlushMerges();
    SetFrontFace(GL_CW);
}

void GlBackend::SetFrontFace(unsigned front) {
    if (front != front_) glFrontFace(front_ = front);
}

void GlBackend::Merge(const DrawItem& item, const MeshData& data, const LitMaterial& material, bool ordered) {
    auto open = std::find_if(merges_.begin(), merges_.begin() + static_cast<std::ptrdiff_t>(openMerges_),
                             [&](const PendingMerge& m) { return m.material == material; });
    if (ordered && openMerges_ > 0 && open == merges_.begin() + static_cast<std::ptrdiff_t>(openMerges_)) {
        FlushMerges();
        open = merges_.begin();
    }
    if (open == merges_.begin() + static_cast<std::ptrdiff_t>(openMerges_)) {
        if (openMerges_ == merges_.size()) merges_.emplace_back();
        open = merges_.begin() + static_cast<std::ptrdiff_t>(openMerges_++);
        open->material = material;
    }
    open->mesh.Append(data, item.model, item.color);
}

// Merged meshes are in world space already, in the models' own colours.
void GlBackend::UseMerged(const LitMaterial& material) {
    LitProgram& lit = material.highlight ? shiny_ : matte_;
    Use(lit);
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(lit.normal, 1, GL_FALSE, glm::value_ptr(identity3));
    SetMaterial(lit, glm::vec4(1.0f), material.specular, material.emission);
    SetFrontFace(GL_CW);
}

void GlBackend::FlushMerges() {
    for (std::size_t i = 0; i < openMerges_; ++i) {
        PendingMerge& m = merges_[i];
        UseMerged(m.material);
        stream_->Draw(m.mesh);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(m.mesh.triangleCount());
        stats_.streamedVertices += static_cast<long>(m.mesh.vertices.size());
        m.mesh.vertices.clear();
        m.mesh.indices.clear();
    }
    openMerges_ = 0;
}

void GlBackend::DrawParticles(const RenderList& list) {
    if (list.particles.empty()) return;
    const glm::mat3 cameraAxes = glm::mat3_cast(list.camera->transform().rotation());
    particleQuads_.vertices.clear();
    particleQuads_.indices.clear();
    for (const ParticleEmitter* fx : list.particles) {
        AppendParticleQuads(fx->particles(), cameraAxes[0], cameraAxes[1], particleQuads_);
        stats_.particles += static_cast<int>(fx->liveCount());
    }
    // Unlit quads in their own colours.
    Use(matte_);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(matte_.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(matte_.normal, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    glUniform4f(matte_.color, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1f(matte_.emission, 1.0f);
    current_ = nullptr;
    glDisable(GL_CULL_FACE);
    stream_->Draw(particleQuads_);
    ++stats_.drawCalls;
}

// Reads the back buffer of the frame just presented. GL leaves it undefined after a swap, but the
// drivers we run on (Mesa, also under Xvfb) keep the frame there, while their front buffer reads back
// black under Xvfb.
bool GlBackend::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                                     4);
    // Errors left by earlier calls are drained so the check below speaks only of this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        spdlog::error("render: screenshot {}: reading the frame failed (GL error 0x{:x})", path, error);
        return false;
    }
    return WritePngBottomUp(path, width_, height_, std::move(pixels));
}

}  // namespace platform
