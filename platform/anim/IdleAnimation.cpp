/*
 * Lays bob, spin and pulse over a rest pose captured on enable. Update accumulates time, and
 * ApplyAt computes the whole pose from the rest pose and the elapsed seconds, so errors do not
 * build up from frame to frame.
 */
#include "platform/anim/IdleAnimation.hpp"
#include "platform/core/PortableMath.hpp"

#include <cmath>
#include <numbers>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace platform {

namespace {
float Wave(float seconds, float period) {
    // A period of zero or less gives a flat wave instead of a division by zero.
    return period > 0.0f ? pm::Sin(2.0f * std::numbers::pi_v<float> * seconds / period) : 0.0f;
}
}  // namespace

void IdleAnimation::Fields(FieldVisitor& v) {
    v("bobHeight", bobHeight);
    v("bobPeriod", bobPeriod, kSeconds);
    v("spin", spin);
    v("pulse", pulse);
    v("pulsePeriod", pulsePeriod, kSeconds);
    v("phase", phase);
    v("restorePose", restorePose);
}

void IdleAnimation::OnEnable() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
    time_ = 0.0f;
}

void IdleAnimation::OnDisable() {
    if (!restorePose) return;
    transform().SetLocalPosition(restPosition_);
    transform().SetLocalRotation(restRotation_);
    transform().SetLocalScale(restScale_);
}

void IdleAnimation::Update() {
    time_ += world().time().deltaTime;
    ApplyAt(time_);
}

void IdleAnimation::ApplyAt(float seconds) {
    const float t = seconds + phase;
    Transform& tr = transform();
    // Subtracting the wave at `phase` makes the offset zero at the start, so enabling causes no
    // jump. With period 2 and phase 0.5 the wave starts at 1, and one second later the offset is
    // -1 - 1 = -2 bob heights.
    tr.SetLocalPosition(restPosition_ +
                        glm::vec3(0.0f, bobHeight * (Wave(t, bobPeriod) - Wave(phase, bobPeriod)), 0.0f));
    // Angles wrap so a long idle keeps float precision.
    const glm::vec3 turned = glm::mod(spin * seconds, glm::vec3(360.0f));
    tr.SetLocalRotation(restRotation_ * Transform::EulerToQuat(turned));
    tr.SetLocalScale(restScale_ * (1.0f + pulse * (Wave(t, pulsePeriod) - Wave(phase, pulsePeriod))));
}

}  // namespace platform
