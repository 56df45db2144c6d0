// Base of the collider components: a shape in the physics world, sized by the object's scale. Without a
// rigid body on its object the collider is static and follows the object's transform every step (objects
// move by tweens); with one it is what that body simulates. Leaves the world while disabled.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/WorldPose.hpp"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    // Touches are reported to trigger listeners but nothing bounces off a trigger.
    bool isTrigger = false;
    // Rays pass through this collider (it still collides and triggers).
    bool ignoreRaycast = false;
    // Offset of the shape from the object's origin, in the object's local (scaled) space.
    glm::vec3 center{0.0f};

    Collider();
    ~Collider() override;
    void Fields(FieldVisitor& v) override;

    // True while the collider takes part in the physics world (enabled, on an active object).
    bool inWorld() const { return physics_ != nullptr; }
    // The body simulating this collider; null while it is static.
    RigidBody* attachedRigidBody() const { return body_; }
    // Rebuilds the shape and flags from the fields; call after changing a field at run time.
    void RefreshShape();

    // Order in which colliders first joined the physics world (0 before that); orders trigger reports.
    std::uint64_t physicsId() const { return physicsId_; }
    // Internal: the shape as built (null before the collider first entered a world).
    btCollisionShape* shape() const;

protected:
    // The bare shape at the given world scale (absolute values), centred on the origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    void BuildShape(const glm::vec3& scale);
    void AttachStatic();
    void DetachStatic();
    void ApplyStaticFlags();
    // Shape rebuild when the object's scale changed; true when something was rebuilt.
    bool FollowScale(const glm::vec3& scale);

    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> inner_;
    // A compound holding `inner_` at `center`; null when the shape sits on the origin.
    std::unique_ptr<btCollisionShape> offset_;
    // The collider's own object while it is static.
    std::unique_ptr<btCollisionObject> object_;
    int staticSlot_ = -1;
    std::uint64_t physicsId_ = 0;
    glm::vec3 builtScale_{1.0f};
    // What the static object's pose was last built from.
    PoseSample synced_;
    // The world's transform change count when the sync last looked at this static.
    std::uint64_t checkedAt_ = 0;
};

}  // namespace platform
