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

// Rebuilt every call: the fields are public and may change at any time, and a key costs far less than
// the draw it names.
const std::string& MeshRenderer::ModelKey() {
    key_ = platform::ModelKey(mesh, parts);
    return key_;
}

}  // namespace platform

using platform::MeshRenderer;
RL_COMPONENT(MeshRenderer);
