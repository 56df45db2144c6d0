// Draws a procedural model on its object: one shape (see MeshShape) and/or a list of coloured parts,
// tinted by `color`. Colour tweens reach it as a Tintable; the fragment kit and fades set its opacity
// as a Fadeable (multiplied with the colour's alpha). Anything not fully opaque is drawn blended after
// the opaque world, farthest first. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/ContentError.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/render/mesh/MeshShape.hpp"
#include "platform/tween/Tintable.hpp"

namespace platform {

class MeshRenderer : public Component, public Tintable, public Fadeable {
public:
    // The main shape (its fields sit at the top level of the component in scene files).
    MeshShape mesh;
    // Tints the whole model: the main shape shows this colour, parts show theirs multiplied by it.
    glm::vec4 color{1.0f};
    float specular = 0.25f;  // strength of the highlight
    float emission = 0.0f;   // 0 lit, 1 shows its colour unlit (glowing gems, markers)
    std::vector<MeshPart> parts;
    // The model stays where it is and as it is while shown (scenery): the renderer may merge it with the
    // other static models of its material into one mesh. One that changes anyway is still drawn right,
    // at the cost of building that merge again.
    bool isStatic = false;

    void Fields(FieldVisitor& v) override;
    void Validate(ContentErrors& out) const override;

    // Tintable: linear RGBA.
    glm::vec4 TweenColor() const override { return color; }
    void SetTweenColor(const glm::vec4& rgba) override { color = rgba; }
    // Fadeable: 1 = as authored, 0 = invisible.
    void SetAlpha(float alpha) override;
    float alpha() const { return alpha_; }

    // False when the model is lit without a highlight (no specular, or glowing in full).
    bool HasHighlight() const { return specular > 0.0f && emission < 1.0f; }
    // Colour as drawn: `color` with the fade applied.
    glm::vec4 DrawColor() const { return {color.r, color.g, color.b, color.a * alpha_}; }
    // How finely the model is built: Full as described, Coarse (Coarser once) for draws that cover few
    // pixels, Far (twice) for fewer still.
    enum class Detail { Full = 0, Coarse = 1, Far = 2 };
    // Names the current model description at `detail`; equal descriptions share one uploaded mesh.
    const std::string& ModelKey(Detail detail = Detail::Full);
    MeshData BuildMesh(Detail detail = Detail::Full) const;

private:
    float alpha_ = 1.0f;
    std::string keys_[3];
    // The description the keys were made from: comparing with it costs far less than writing a key.
    MeshShape keyedMesh_;
    std::vector<MeshPart> keyedParts_;
    bool keyed_ = false;
};

}  // namespace platform
