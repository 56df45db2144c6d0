// Moves MeshData into GL buffers (one vertex array per mesh: position, normal, colour) and draws it.
// Needs a current GL 3.3 context.
#pragma once

#include "platform/render/gl/MeshCache.hpp"
#include "platform/render/mesh/MeshData.hpp"

namespace platform {

GpuMesh UploadMesh(const MeshData& data);
void ReleaseMesh(const GpuMesh& mesh);
void DrawMesh(const GpuMesh& mesh);
// `count` indices of `mesh` from index `first` on.
void DrawMeshRange(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count);

// Points the bound vertex array's attributes 0..2 at MeshVertex fields of the bound array buffer.
void SetMeshVertexLayout();

}  // namespace platform
