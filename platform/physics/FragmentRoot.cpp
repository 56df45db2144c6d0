/*
 * Turns the direct children of an object into fragment pieces and starts their fades. PreparePiece
 * adds only the components a child lacks, then resets the piece, so Initialise can run again on
 * the same set. Pieces looks the children up afresh on each call, and FadePieces works from that
 * list.
 */
#include "platform/physics/FragmentRoot.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/FragmentPiece.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

void FragmentRoot::Fields(FieldVisitor& v) {
    v("pieceMass", pieceMass);
    v("pieceSize", pieceSize);
    v("pieceDrag", pieceDrag);
    v("fadeDelay", fadeDelay, kSeconds);
    v("fadeTime", fadeTime, kSeconds);
}

void FragmentRoot::Initialise() {
    GameObject& root = gameObject();
    for (std::size_t i = 0; i < root.childCount(); ++i) PreparePiece(*root.GetChild(i));
}

FragmentPiece& FragmentRoot::PreparePiece(GameObject& child) {
    // The piece first, so its body reads as a fragment from the moment it exists.
    auto* piece = child.GetComponent<FragmentPiece>();
    if (!piece) {
        piece = child.AddComponent<FragmentPiece>();
        // Copied only when the piece is created; a later change to the root's times does not reach
        // pieces that already exist.
        piece->fadeDelay = fadeDelay;
        piece->fadeTime = fadeTime;
    }
    if (!piece->hasRest_) piece->RememberRest();
    if (!child.GetComponent<Collider>()) child.AddComponent<BoxCollider>(pieceSize);
    if (!child.GetComponent<RigidBody>()) {
        auto* rb = child.AddComponent<RigidBody>();
        rb->drag = pieceDrag;
        rb->SetMass(pieceMass);
    }
    // Comes last because it also zeroes the motion of the body, which may have just been added.
    piece->Initialise();
    return *piece;
}

void FragmentRoot::FadePieces() {
    for (FragmentPiece* p : Pieces()) p->StartFade();
}

std::vector<FragmentPiece*> FragmentRoot::Pieces() const {
    std::vector<FragmentPiece*> pieces;
    GameObject& root = gameObject();
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (auto* p = root.GetChild(i)->GetComponent<FragmentPiece>()) pieces.push_back(p);
    return pieces;
}

}  // namespace platform
