// The GL backend (OpenGL 3.3 core, or OpenGL ES 3.0 in a browser): clears to the sky's horizon, draws
// the opaque models nearest first (matte ones, lit per vertex, before those with a highlight), then the sky
// at the far plane behind them, then blended models farthest first and the particles, all inside the viewport
// (the sky alone fills the drawable around it); leaves the viewport set for its UI painter. Needs the
// window's GL context current for its whole life. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/gl/MeshCache.hpp"
#include "platform/render/gl/ShaderProgram.hpp"
#include "platform/render/gl/StaticBatch.hpp"
#include "platform/render/mesh/MeshData.hpp"

namespace platform {

class GlStreamedMesh;
class GlSky;
class GlUiPainter;
class MeshRenderer;
struct SkyLook;

class GlBackend final : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False when the shaders did not build; Draw then only clears.
    bool ok() const;

    void SetDrawableSize(int width, int height) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Draw(const RenderList& list) override;
    bool SaveScreenshot(const std::string& path) override;
    const RenderStats& lastStats() const override { return stats_; }
    UiPainter* uiPainter() override;
    // Draws `list` (its own camera and lights, no sky, no fog) into the viewport the caller has set,
    // `viewHeight` pixels tall, depth-tested among themselves; for models shown in the UI.
    void DrawModels(const RenderList& list, float viewHeight);

    const MeshCache& meshCache() const { return cache_; }
    const StaticBatch& staticBatch() const { return statics_; }

private:
    // A lit program with the locations of its per-draw uniforms, and the values they last got.
    struct LitProgram {
        ShaderProgram program;
        int model = -1, normal = -1, color = -1, specular = -1, emission = -1;
        glm::vec4 lastColor{0.0f};
        float lastSpecular = 0.0f, lastEmission = 0.0f;
        void Build(const char* name, const char* vertex, const char* fragment);
    };
    // Which draws of a list a pass makes: matte ones are lit per vertex, the rest have a highlight.
    enum class Pass { Matte, Shiny, Any };

    void BeginFrame(const RenderList& list);
    void DrawSky(const RenderList& list, const glm::mat4& projection);
    // `fog` is (start, end) with fogColor; no fog when end <= start. `viewHeight` in pixels.
    void SetFrameUniforms(const RenderList& list, const glm::vec3& fogColor, glm::vec2 fog, float viewHeight);
    void Use(LitProgram& lit);
    // Sets the per-draw values of the program in use, uploading only what changed.
    void SetMaterial(LitProgram& lit, const glm::vec4& color, float specular, float emission);
    // `merged`: static renderers' draws go through the static batch (the world pass) instead of one by one.
    void DrawOpaque(const std::vector<DrawItem>& items, bool merged);
    void DrawItems(const std::vector<DrawItem>& items, Pass pass, bool skipStatic = false);
    void DrawStatic(Pass pass);
    // Models of at most this many vertices (at the detail drawn) are merged with others of their
    // material into one draw, moved and coloured on the CPU: a draw costs more than that much work,
    // dearly so through WebGL.
    static constexpr std::size_t kMergeVertices = 1024;
    struct PendingMerge {
        LitMaterial material;
        MeshData mesh;
    };
    // Adds `item` (drawn with `data`) to the open merge of its material; `ordered` closes the others
    // first, so merged draws keep the list's order.
    void Merge(const DrawItem& item, const MeshData& data, const LitMaterial& material, bool ordered);
    void FlushMerges();
    // The program for a merged mesh of `material`, set to draw it.
    void UseMerged(const LitMaterial& material);
    // glFrontFace, when it changes.
    void SetFrontFace(unsigned front);
    // Hidden when the mesh placed by `model` lies wholly outside the view or wholly past the fog's end
    // (where every pixel it could cover would show the fog colour); Small when its bounding sphere's
    // radius covers fewer than kCoarsePixels on screen, so the coarser model shows just as well (24
    // steps around a circle of 64 pixels stray under a pixel from it), Far under kFarPixels.
    enum class Placed { Hidden, Far, Small, Near };
    static constexpr float kCoarsePixels = 64.0f;
    static constexpr float kFarPixels = 16.0f;
    Placed Place(const GpuMesh& mesh, const glm::mat4& model) const;
    // The same for a sphere in world space.
    Placed PlaceSphere(const glm::vec3& center, float radius) const;
    void DrawParticles(const RenderList& list);

    LitProgram matte_, shiny_;
    LitProgram* current_ = nullptr;     // in use, its per-draw values known; null after another program
    unsigned front_ = 0;                // the front face set last (GL_CW or GL_CCW)
    std::vector<PendingMerge> merges_;  // the first openMerges_ are open; the rest keep their storage
    std::size_t openMerges_ = 0;
    std::unique_ptr<GlSky> sky_;
    MeshCache cache_;
    StaticBatch statics_;
    std::vector<const DrawItem*> staticItems_;
    std::vector<int> staticDetail_;
    std::vector<StaticBatch::Run> staticRuns_;
    std::unique_ptr<GlStreamedMesh> stream_;  // particles and merged small models
    std::unique_ptr<GlUiPainter> ui_;
    MeshData particleQuads_;
    std::unique_ptr<SkyLook> lastSky_;
    int width_ = 1, height_ = 1;
    int viewport_[4] = {0, 0, 1, 1};
    RenderStats stats_;
    // The frame's view volume as six inward planes (unit normals), and the fog's end (0: no fog).
    glm::vec4 planes_[6]{};
    glm::vec3 eye_{0.0f};
    float fogEnd_ = 0.0f;
    // Pixels on screen that one unit at one unit of distance covers (vertically).
    float pixelsPerUnit_ = 0.0f;
};

}  // namespace platform
