// A simulated body on an object: it takes the first collider of its object as its shape (further colliders
// on the object stay static followers), falls under gravity, collides, and writes its transform back to
// the object after each step. A kinematic body instead follows its transform and pushes others.
#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.hpp"
#include "platform/physics/BodyKind.hpp"
#include "platform/physics/WorldPose.hpp"

class btCollisionShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
public:
    // Designer fields, read when the body enters the world; use the setters at run time.
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    // Linear and angular damping per second (0 = none).
    float drag = 0.0f;
    float angularDrag = 0.05f;

    RigidBody();
    ~RigidBody() override;
    void Fields(FieldVisitor& v) override;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // A force acting over the whole next step (world space, at the centre of mass).
    void AddForce(const glm::vec3& force);
    // A change of momentum now: velocity changes by impulse / mass.
    void AddImpulse(const glm::vec3& impulse);
    // An impulse of `force` pointing away from `position`, falling linearly to zero at `radius` (no
    // falloff when radius <= 0, nothing beyond it). `upwardsModifier` moves the explosion's centre that
    // far below `position` for the direction only, so bodies are lifted as well as pushed out.
    void AddExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f);

    void SetMass(float kilograms);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool on);

    BodyKind kind() const;
    bool inWorld() const { return physics_ != nullptr; }
    // The collider this body simulates; null when its object has none (it then falls but touches nothing).
    Collider* collider() const { return collider_; }
    bool isSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void Adopt(Collider& c);
    void Release(Collider& c);
    // The first collider of the object in the world and not simulated yet, other than `except`.
    Collider* FindFreeCollider(const Collider* except) const;
    // Applies shape, mass and flags to the Bullet body; the body must be out of the world.
    void Configure();
    // Out of the Bullet world with its motion saved, and back in reconfigured with the motion restored.
    void TakeOut();
    void PutBack();
    void Rebuild() {
        TakeOut();
        PutBack();
    }
    // Places the Bullet body at the object's current pose, motion kept.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);
    void SaveMotion();

    PhysicsWorld* physics_ = nullptr;
    Collider* collider_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> empty_;
    int bodySlot_ = -1;
    bool inserted_ = false;
    // A fragment piece's body (read as it enters the world): it goes to sleep sooner.
    bool fragment_ = false;
    // A piece's set (its parent) as the world numbered it; the sync follows a piece that changes parent.
    const GameObject* set_ = nullptr;
    // Simulated seconds of the world when code last placed the body (a fragment set breaks from there).
    double placedAt_ = 0.0;
    // Motion kept while the body is out of the world, and the force waiting for the next step.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    // The pose last written to (or read from) the object; a different pose means someone moved it.
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // What that pose was last computed from, to skip objects nobody touched.
    PoseSample sample_;
};

}  // namespace platform
