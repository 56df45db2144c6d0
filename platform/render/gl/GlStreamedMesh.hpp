// Meshes built anew every frame (the particle quads, small models merged on the CPU) drawn from one
// streamed GL buffer pair. Needs a current GL 3.3 context.
#pragma once

#include "platform/render/mesh/MeshData.hpp"

namespace platform {

class GlStreamedMesh {
public:
    GlStreamedMesh();
    ~GlStreamedMesh();
    GlStreamedMesh(const GlStreamedMesh&) = delete;
    GlStreamedMesh& operator=(const GlStreamedMesh&) = delete;

    // Uploads `mesh` into the streamed buffers and draws it with the bound program.
    void Draw(const MeshData& mesh);

private:
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace platform
