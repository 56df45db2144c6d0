#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

#include "platform/content/ComponentRegistry.hpp"
#include "platform/content/FieldVisitor.hpp"

namespace platform {

void MeshRenderer::Fields(FieldVisitor& v) {
    mesh.Fields(v);
    v("color", color);
    v("specular", specular);
    v("emission", emission);
    v("parts", parts);
}

void MeshRenderer::Validate(ContentErrors& out) const {
    mesh.Validate(out, "");
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].shape.Validate(out, "parts[" + std::to_string(i) + "].");
}

void MeshRenderer::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

// The fields are public and may change at any time, so every call compares them with the description
// last keyed; only a change writes a new key.
const std::string& MeshRenderer::ModelKey() {
    if (keyed_ && mesh == keyedMesh_ && parts == keyedParts_) return key_;
    key_ = platform::ModelKey(mesh, parts);
    keyedMesh_ = mesh;
    keyedParts_ = parts;
    keyed_ = true;
    MeshShape coarseMesh = Coarser(mesh);
    std::vector<MeshPart> coarseParts = Coarser(parts);
    coarseKey_ = platform::ModelKey(coarseMesh, coarseParts);
    return key_;
}

const std::string& MeshRenderer::CoarseModelKey() {
    ModelKey();
    return coarseKey_;
}

}  // namespace platform

using platform::MeshRenderer;
RL_COMPONENT(MeshRenderer);
