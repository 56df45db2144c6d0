// Demolition kit: the root of a prepared fragment set (usually an inactive object whose children are the
// pieces). Initialise turns each child into a simulated body: it keeps the child's collider if it has one,
// or gives it a box of `pieceSize`, and a rigid body of `pieceMass`.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/DemolitionBody.hpp"

namespace platform {

class FragmentPiece;

class FragmentRoot : public DemolitionBody {
public:
    float pieceMass = 1.0f;
    // Box size for pieces without a collider of their own (scaled by the piece's scale).
    glm::vec3 pieceSize{0.25f};
    float pieceDrag = 0.0f;
    // Given to pieces created here; a FragmentPiece placed by the designer keeps its own times.
    float fadeDelay = 1.0f;
    float fadeTime = 1.0f;

    void Fields(FieldVisitor& v) override;

    BodyKind kind() const override { return BodyKind::FragmentRoot; }
    // Every direct child becomes a piece with its own body. Initialising again puts the pieces back in
    // their resting places (local to the root), still, visible and switched on.
    void Initialise() override;
    // Starts the fade of every piece.
    void StartFade() override { FadePieces(); }
    void FadePieces();

    // The pieces made by the last Initialise, in child order.
    std::vector<FragmentPiece*> Pieces() const;

private:
    FragmentPiece& PreparePiece(GameObject& child);
};

}  // namespace platform
