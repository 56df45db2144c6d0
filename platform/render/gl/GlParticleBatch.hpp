// The particle quads of a frame drawn from one streamed GL buffer pair (see ParticleQuads for how the
// quads are built). Needs a current GL 3.3 context.
#pragma once

#include "platform/render/mesh/MeshData.hpp"

namespace platform {

class GlParticleBatch {
public:
    GlParticleBatch();
    ~GlParticleBatch();
    GlParticleBatch(const GlParticleBatch&) = delete;
    GlParticleBatch& operator=(const GlParticleBatch&) = delete;

    // Uploads `quads` into the streamed buffers and draws them with the bound program.
    void Draw(const MeshData& quads);

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace platform
