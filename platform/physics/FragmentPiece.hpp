// Demolition kit: one piece of a fragment set, added to each child by FragmentRoot::Initialise. It keeps
// the piece's resting pose (so a set can be initialised again) and runs the fade: after `fadeDelay` the
// alpha of the piece's Fadeable components goes from 1 to 0 over `fadeTime`, then the piece switches off.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/DemolitionBody.hpp"

namespace platform {

class FragmentPiece : public DemolitionBody {
public:
    float fadeDelay = 1.0f;
    float fadeTime = 1.0f;

    void Fields(FieldVisitor& v) override;

    BodyKind kind() const override { return BodyKind::Fragment; }
    // Back to its resting pose, still and fully visible, with its body in the world.
    void Initialise() override;
    void StartFade() override;

    bool isFading() const { return fading_; }
    // True once a fade has switched the piece off (until it is initialised again).
    bool fadedOut() const { return fadedOut_; }
    void Update() override;

private:
    friend class FragmentRoot;

    void RememberRest();
    void SetAlpha(float alpha);

    bool hasRest_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool fading_ = false;
    bool fadedOut_ = false;
    float fadeClock_ = 0.0f;
};

}  // namespace platform
