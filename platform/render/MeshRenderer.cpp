#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

#include "platform/content/FieldVisitor.hpp"

namespace platform {

void MeshRenderer::Fields(FieldVisitor& v) {
    mesh.Fields(v);
    v("color", color);
    v("specular", specular);
    v("emission", emission);
    v("parts", parts);
    v("isStatic", isStatic);
}

void MeshRenderer::Validate(ContentErrors& out) const {
    mesh.Validate(out, "");
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].shape.Validate(out, "parts[" + std::to_string(i) + "].");
}

void MeshRenderer::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

MeshData MeshRenderer::BuildMesh(Detail detail) const {
    const int times = static_cast<int>(detail);
    return times == 0 ? BuildModel(mesh, parts) : BuildModel(Coarser(mesh, times), Coarser(parts, times));
}

// The fields are public and may change at any time, so every call compares them with the description
// last keyed; only a change writes new keys.
const std::string& MeshRenderer::ModelKey(Detail detail) {
    if (!keyed_ || mesh != keyedMesh_ || parts != keyedParts_) {
        keyedMesh_ = mesh;
        keyedParts_ = parts;
        keyed_ = true;
        for (int times = 0; times < 3; ++times) {
            MeshShape m = Coarser(mesh, times);
            std::vector<MeshPart> p = Coarser(parts, times);
            keys_[times] = platform::ModelKey(m, p);
        }
    }
    return keys_[static_cast<int>(detail)];
}

}  // namespace platform
