// The world renderer over OpenGL 3.3 core (libepoxy): the sky first, then the mesh renderers through
// the main camera with one lit shader (opaque nearest first, then blended farthest first), then the
// particles. Leaves the viewport on the whole drawable for the UI pass. Needs the window's GL context
// current; owned by the Window. Main thread only.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/RenderList.hpp"
#include "platform/render/gl/GlParticleBatch.hpp"
#include "platform/render/gl/MeshCache.hpp"
#include "platform/render/gl/ShaderProgram.hpp"

namespace platform {

class World;

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int particles = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders did not build; DrawWorld then only clears.
    bool ok() const { return lit_.ok() && sky_.ok(); }
    // Pixels of the GL drawable (may exceed the window's logical size on high-DPI screens).
    void SetDrawableSize(int width, int height);
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    void DrawWorld(World& world);
    // Writes the last presented frame as a PNG; false (after logging) when it cannot.
    bool SaveScreenshot(const std::string& path);

    const Stats& lastStats() const { return stats_; }
    const MeshCache& meshCache() const { return cache_; }

private:
    // The sky values last drawn, kept so the sky stays when every sky object goes away.
    struct SkyLook {
        glm::vec3 top{0.0f}, horizon{0.0f}, bottom{0.0f};
        float exponent = 1.0f;
        glm::vec4 sun{0.0f};
        float sunSize = 6.0f;
        float fogStart = 0.0f, fogEnd = 0.0f;
    };

    void BeginFrame(const RenderList& list);
    void DrawSky(const RenderList& list);
    void SetFrameUniforms(const RenderList& list);
    void DrawItems(const std::vector<DrawItem>& items);
    void DrawParticles(const RenderList& list);

    ShaderProgram lit_;
    ShaderProgram sky_;
    MeshCache cache_;
    std::unique_ptr<GlParticleBatch> particles_;
    MeshData particleQuads_;
    unsigned skyVao_ = 0;
    std::unique_ptr<SkyLook> lastSky_;
    int width_ = 1, height_ = 1;
    Stats stats_;
};

}  // namespace platform
