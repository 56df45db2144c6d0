/*
 * Keeps a pose as local position, rotation and scale, and works out world values on demand by
 * recursing through the parents, so no derived value is stored that could go stale. World setters
 * convert their input into the parent's space and pass it to the local setters. Those end in
 * Touch, which stamps the change and counts it in the world, even when the new value equals the
 * old.
 */
#include "platform/core/Transform.hpp"
#include "platform/core/PortableMath.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace platform {

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = pm::AngleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = pm::AngleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = pm::AngleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // Inverse of Y * X * Z: extract from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float x, y, z;
    // For Y * X * Z, column 2, row 1 of the matrix holds -sin(x).
    const float sx = -m[2][1];
    // Near x = 90 the Y and Z turns share an axis and only y - z can be recovered, so z becomes 0
    // and y takes it all: (90, 50, 20) comes back as (90, 30, 0). Near -90 it is the sum y + z
    // that survives.
    if (sx >= 0.99999f) {
        x = glm::half_pi<float>();
        y = pm::Atan2(m[1][0], m[0][0]);
        z = 0.0f;
    } else if (sx <= -0.99999f) {
        x = -glm::half_pi<float>();
        y = pm::Atan2(-m[1][0], m[0][0]);
        z = 0.0f;
    } else {
        x = pm::Asin(sx);
        y = pm::Atan2(m[2][0], m[2][2]);
        z = pm::Atan2(m[0][1], m[1][1]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Negative angles move up by a full turn, so -30 becomes 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0.0f) deg[i] += 360.0f;
    return deg;
}

void Transform::Touch() {
    changedAt_ = owner_->world().NoteTransformChange();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const Transform* Transform::ParentTransform() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* p = ParentTransform();
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

// An object's own rotation and scale don't move its origin, so only the parent's matrix applies.
glm::vec3 Transform::position() const {
    const Transform* p = ParentTransform();
    return p ? glm::vec3(p->WorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = ParentTransform();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = ParentTransform();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = ParentTransform();
    SetLocalPosition(p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world);
}

// Takes the parent's turn out first: under a parent at 90 degrees about Y, a world turn of 120
// about Y is stored as 30.
void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = ParentTransform();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

}  // namespace platform
