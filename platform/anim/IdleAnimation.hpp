// A looping idle motion for small visuals (gems): bob up and down, spin, and pulse in scale around the
// pose the object had when the component was enabled. Disabling the component stops it and puts that
// pose back. Main thread only.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"

namespace platform {

class IdleAnimation : public Component {
public:
    float bobHeight = 0.15f;            // world units above and below the rest position
    float bobPeriod = 2.0f;             // seconds per bob; 0 = no bob
    glm::vec3 spin{0.0f, 90.0f, 0.0f};  // degrees per second about local axes
    float pulse = 0.0f;                 // scale swing as a fraction of the rest scale
    float pulsePeriod = 1.0f;
    float phase = 0.0f;       // seconds of head start, so neighbours do not move in step
    bool restorePose = true;  // put the rest pose back when switched off

    void Fields(FieldVisitor& v) override;
    void Update() override;

    // Pose for `seconds` since enabling (what Update applies); exposed for tests and tools.
    void ApplyAt(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
    float time_ = 0.0f;
};

}  // namespace platform
