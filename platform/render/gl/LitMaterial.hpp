// What a lit draw sets besides its mesh, its place and its colour: the program (with a highlight or
// matte) and the highlight's and glow's strengths. Draws that share it can be merged into one.
#pragma once

#include "platform/render/MeshRenderer.hpp"

namespace platform {

struct LitMaterial {
    bool highlight = false;
    float specular = 0.0f, emission = 0.0f;

    static LitMaterial Of(const MeshRenderer& r) { return {r.HasHighlight(), r.specular, r.emission}; }
    bool operator==(const LitMaterial&) const = default;
};

}  // namespace platform
