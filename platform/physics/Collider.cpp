#include "platform/physics/Collider.hpp"

#include <btBulletCollisionCommon.h>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WorldPose.hpp"

namespace platform {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Fields(FieldVisitor& v) {
    v("isTrigger", isTrigger);
    v("ignoreRaycast", ignoreRaycast);
    v("center", center);
}

btCollisionShape* Collider::shape() const {
    return offset_ ? offset_.get() : inner_.get();
}

void Collider::OnEnable() {
    // A world built without physics (some tests, tools) has none to join.
    physics_ = PhysicsWorld::Of(world());
    if (!physics_) return;
    if (physicsId_ == 0) physicsId_ = physics_->NextColliderId();
    BuildShape(glm::abs(PoseOf(transform()).scale));
    RigidBody* rb = gameObject().GetComponent<RigidBody>();
    if (rb && rb->inWorld() && !rb->collider())
        rb->Adopt(*this);
    else
        AttachStatic();
}

void Collider::OnDisable() {
    if (!physics_) return;
    if (body_)
        body_->Release(*this);
    else
        DetachStatic();
    physics_->Forget(*this);
    physics_ = nullptr;
}

void Collider::OnDestroy() {
    OnDisable();
    object_.reset();
    offset_.reset();
    inner_.reset();
}

void Collider::RefreshShape() {
    if (!physics_) return;
    physics_->membershipChanged_ = true;
    builtScale_ = glm::vec3(-1.0f);  // forces the rebuild
    FollowScale(glm::abs(PoseOf(transform()).scale));
}

void Collider::BuildShape(const glm::vec3& scale) {
    builtScale_ = scale;
    offset_.reset();
    inner_ = MakeShape(scale);
    if (center == glm::vec3(0.0f)) return;
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center * scale)), inner_.get());
    offset_ = std::move(compound);
}

bool Collider::FollowScale(const glm::vec3& signedScale) {
    const glm::vec3 scale = glm::abs(signedScale);
    if (scale == builtScale_) return false;
    // A shape is never swapped under an object in the world: out, rebuild, back in.
    if (body_) {
        body_->TakeOut();
        BuildShape(scale);
        body_->PutBack();
        return true;
    }
    physics_->UnlinkStatic(*this);
    BuildShape(scale);
    object_->setCollisionShape(shape());
    ApplyStaticFlags();
    physics_->LinkStatic(*this);
    return true;
}

void Collider::AttachStatic() {
    if (!object_) object_ = std::make_unique<btCollisionObject>();
    synced_ = SampleOf(transform());
    const WorldPose pose = synced_.World();
    object_->setCollisionShape(shape());
    object_->setWorldTransform(ToBt(pose.position, pose.rotation));
    object_->setUserPointer(this);
    ApplyStaticFlags();
    physics_->InsertStatic(*this);
}

void Collider::ApplyStaticFlags() {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    // Triggers may be moved by tweens at any time; they stay awake so they are tested against
    // everything. A solid static only needs testing against awake bodies: marked asleep, Bullet skips
    // its pairs with bodies at rest (moving it never woke a body either way).
    object_->forceActivationState(isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void Collider::DetachStatic() {
    if (staticSlot_ >= 0) physics_->EraseStatic(*this);
}

}  // namespace platform
