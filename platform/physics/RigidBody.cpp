/*
 * Keeps one Bullet rigid body in step with the component's fields and collider. OnEnable creates
 * the body if needed, places it at the object's pose, claims a free collider and joins the world;
 * OnDisable leaves it and hands the collider back. Shape, mass and flags are applied in Configure,
 * so changing them while simulated goes through TakeOut and then PutBack. Velocities live in
 * Bullet while inserted_ is true and in velocity_ and angularVelocity_ otherwise.
 */
#include "platform/physics/RigidBody.hpp"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/DemolitionBody.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/WorldPose.hpp"

namespace platform {

namespace {
// Bullet reads a zero mass as static; a designer's zero or negative mass becomes this.
constexpr float kMinMass = 1e-4f;
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Fields(FieldVisitor& v) {
    v("mass", mass);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("drag", drag);
    v("angularDrag", angularDrag);
}

// --- joining and leaving the world -----------------------------------------------------

void RigidBody::OnEnable() {
    physics_ = PhysicsWorld::Of(world());
    if (!physics_) return;
    // The body survives a disable and is reused. Its mass of 1 is a placeholder until Configure
    // runs.
    if (!body_) {
        empty_ = std::make_unique<btEmptyShape>();
        body_ = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, empty_.get()));
    }
    sample_ = SampleOf(transform());
    const WorldPose pose = sample_.World();
    Teleport(pose.position, pose.rotation);
    // Teleport leaves this pose alone for kinematic bodies; without the line, the first step would
    // derive a push velocity from a stale pose.
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    if (Collider* c = FindFreeCollider(nullptr)) {
        c->DetachStatic();
        collider_ = c;
        c->body_ = this;
    }
    // inserted_ is still false, so this only configures the body and restores its velocities;
    // InsertBody does the joining.
    PutBack();
    fragment_ = kind() == BodyKind::Fragment;
    physics_->InsertBody(*this);
    inserted_ = true;
}

void RigidBody::OnDisable() {
    if (!physics_) return;
    // Must run while inserted_ is true, or the velocities would not be kept for the next enable.
    SaveMotion();
    physics_->EraseBody(*this);
    inserted_ = false;
    if (Collider* c = collider_) {
        collider_ = nullptr;
        c->body_ = nullptr;
        // The collider stays in the world, as a static one again.
        if (c->inWorld()) c->AttachStatic();
    }
    physics_ = nullptr;
}

void RigidBody::OnDestroy() {
    OnDisable();
    // The body holds a raw pointer to its shape, so it goes before empty_.
    body_.reset();
    empty_.reset();
}

Collider* RigidBody::FindFreeCollider(const Collider* except) const {
    GameObject& go = gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        auto* c = ComponentCast<Collider>(go.GetComponentAt(i));
        if (c && c != except && c->inWorld() && !c->attachedRigidBody()) return c;
    }
    return nullptr;
}

void RigidBody::Adopt(Collider& c) {
    TakeOut();
    collider_ = &c;
    c.body_ = this;
    PutBack();
}

// c.body_ is already cleared when the search runs, so c has to be excluded by name or it could be
// picked again.
void RigidBody::Release(Collider& c) {
    TakeOut();
    c.body_ = nullptr;
    collider_ = nullptr;
    if (Collider* next = FindFreeCollider(&c)) {
        next->DetachStatic();
        collider_ = next;
        next->body_ = this;
    }
    PutBack();
}

// Shape and mass change only between TakeOut and PutBack, because Bullet keeps contact pairs and
// bounds for a body in its world.
void RigidBody::TakeOut() {
    SaveMotion();
    if (inserted_) physics_->UnlinkBody(*this);
}

void RigidBody::PutBack() {
    Configure();
    if (!isKinematic) {
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
    }
    if (inserted_) physics_->LinkBody(*this);
}

void RigidBody::Configure() {
    btCollisionShape* shape = collider_ ? collider_->shape() : empty_.get();
    body_->setCollisionShape(shape);
    body_->setUserPointer(collider_);
    // Bullet's setMassProps marks a zero-mass body static, so flags left from a kinematic spell
    // are cleared first.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider_ && collider_->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body_->setCollisionFlags(flags);
    if (isKinematic) {
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (!(mass > 0.0f))
            spdlog::warn(
                "PHYSICS: RigidBody on '{}' has mass {}; simulating it with {} kg. Give it a positive "
                "mass or make it kinematic.",
                gameObject().Path(), mass, kMinMass);
        // Tiny positive masses are raised too, without the warning: 0.00001 becomes 0.0001.
        const float m = std::max(mass, kMinMass);
        btVector3 inertia(m, m, m);  // a body without a shape touches nothing; any inertia will do
        if (collider_) shape->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
        // Forced, since a plain setActivationState cannot leave the DISABLE_DEACTIVATION a
        // kinematic spell set.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
    body_->updateInertiaTensor();
    // Bullet damping is the share of velocity lost per second: 0.5 halves it each second, and a
    // drag of 3 counts as 1.
    body_->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
    if (useGravity) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(physics_->gravity()));
    } else {
        // Without this flag Bullet would overwrite the zero gravity with the world's when the body
        // is added.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

void RigidBody::SaveMotion() {
    // Outside the world the saved values are the current ones, perhaps just set by SetVelocity, so
    // they must not be overwritten.
    if (!inserted_) return;
    velocity_ = ToGlm(body_->getLinearVelocity());
    angularVelocity_ = ToGlm(body_->getAngularVelocity());
}

void RigidBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    const btTransform t = ToBt(position, rotation);
    body_->setWorldTransform(t);
    // A kinematic body keeps its previous pose there, so Bullet derives the velocity it pushes with.
    if (!isKinematic) {
        body_->setInterpolationWorldTransform(t);
        body_->activate(true);
    }
    // Recording the pose here keeps the sync from taking this placement for a later move by
    // someone else.
    syncedPosition_ = position;
    syncedRotation_ = rotation;
    placedAt_ = physics_->simulatedTime();
}

// --- motion -------------------------------------------------------------------------

glm::vec3 RigidBody::velocity() const {
    return inserted_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    // Outside the world the value waits here until PutBack applies it.
    velocity_ = v;
    if (!inserted_ || isKinematic) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return inserted_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (!inserted_ || isKinematic) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate(true);
}

void RigidBody::AddForce(const glm::vec3& force) {
    if (!inserted_ || isKinematic) return;
    // Calls add up: (1, 0, 0) and then (0, 2, 0) leave (1, 2, 0) waiting.
    pendingForce_ += force;
    body_->activate(true);
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    if (!inserted_ || isKinematic) return;
    body_->applyCentralImpulse(ToBt(impulse));
    body_->activate(true);
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier) {
    if (!inserted_ || isKinematic) return;
    // The object's pose, not the body's: code may have moved it since the last step.
    const glm::vec3 at = PoseOf(transform()).position;
    const float distance = glm::length(at - position);
    if (radius > 0.0f && distance > radius) return;
    // With force 10 and radius 4, a body 1 unit away gets falloff 0.75 and an impulse of 7.5; at
    // exactly 4 it gets zero.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre: a body at (2, 0, 0) from the blast with modifier
    // 1 is pushed along (2, 1, 0).
    glm::vec3 away = at - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(away);
    // A body right on the lowered centre has no direction to normalize, so it goes straight up.
    away = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddImpulse(away * (force * falloff));
}

// --- settings -----------------------------------------------------------------------

void RigidBody::SetMass(float kilograms) {
    mass = kilograms;
    // Outside the world the field alone is enough, as OnEnable configures from it.
    if (inserted_) Rebuild();
}

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (inserted_) Rebuild();
}

void RigidBody::SetUseGravity(bool on) {
    useGravity = on;
    if (inserted_) Rebuild();
}

// Kinematic wins over fragment, so a kinematic piece does not report as one.
BodyKind RigidBody::kind() const {
    if (isKinematic) return BodyKind::Kinematic;
    const auto* piece = gameObject().GetComponent<DemolitionBody>();
    return piece && piece->kind() == BodyKind::Fragment ? BodyKind::Fragment : BodyKind::Dynamic;
}

bool RigidBody::isSleeping() const {
    // A body outside the world counts as awake.
    return inserted_ && !body_->isActive();
}

}  // namespace platform
