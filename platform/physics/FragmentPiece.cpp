/*
 * Resets a piece to its rest pose and runs its fade. StartFade only raises a flag and zeroes a
 * clock; Update then advances the fade until it deactivates the object. Initialise cancels a fade
 * at any stage.
 */
#include "platform/physics/FragmentPiece.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Fadeable.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

void FragmentPiece::Fields(FieldVisitor& v) {
    v("fadeDelay", fadeDelay, kSeconds);
    v("fadeTime", fadeTime, kSeconds);
}

void FragmentPiece::RememberRest() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    hasRest_ = true;
}

void FragmentPiece::Initialise() {
    // Captured once, so a repeated call does not take the place where the piece landed as its rest
    // pose.
    if (!hasRest_) RememberRest();
    fading_ = false;
    fadeClock_ = 0.0f;
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalRotation(restRotation_);
    // The next sync sees the new pose and moves the body there, keeping this (zero) motion.
    if (auto* rb = gameObject().GetComponent<RigidBody>()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    SetAlpha(1.0f);
    if (fadedOut_) {
        fadedOut_ = false;
        gameObject().SetActive(true);
    }
}

void FragmentPiece::StartFade() {
    if (fading_ || fadedOut_) return;
    fading_ = true;
    fadeClock_ = 0.0f;
}

void FragmentPiece::Update() {
    if (!fading_) return;
    fadeClock_ += world().time().deltaTime;
    if (fadeClock_ < fadeDelay) return;
    // With a delay of 1, a fade time of 2 and the clock at 1.5, t is 0.25 and alpha 0.75. A zero
    // fade time gives t = 1, so the piece goes off as soon as the delay ends.
    const float t = fadeTime > 0.0f ? (fadeClock_ - fadeDelay) / fadeTime : 1.0f;
    if (t < 1.0f) {
        SetAlpha(1.0f - t);
        return;
    }
    SetAlpha(0.0f);
    fading_ = false;
    fadedOut_ = true;
    gameObject().SetActive(false);
}

void FragmentPiece::SetAlpha(float alpha) {
    gameObject().ForEachInChildren<Fadeable>(true, [alpha](Fadeable& f) { f.SetAlpha(alpha); });
}

}  // namespace platform
