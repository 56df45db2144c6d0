/*
 * Keeps game transforms and a Bullet world in step. Step first copies moved transforms into
 * Bullet, then simulates in sub-steps, writes the awake bodies back to their transforms and
 * updates the triggers from the resulting contacts. Transform change counts and a membership flag
 * let the sync skip work when nothing moved. Colliders and bodies register here through Insert and
 * Erase, which keep each one's slot in a dense list, while Link and Unlink touch only Bullet's
 * side.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Hasher.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BulletConvert.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/WorldPose.hpp"

namespace platform {

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<BulletWorld>()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(bullet_->world.getGravity());
}
void PhysicsWorld::SetGravity(const glm::vec3& g) {
    bullet_->world.setGravity(ToBt(g));
}

double PhysicsWorld::simulatedTime() const {
    return bullet_->time;
}

std::size_t PhysicsWorld::staticCount() const {
    return bullet_->statics.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return bullet_->bodies.size();
}

// Bodies are hashed in list order, which EraseBody changes, so two worlds match only if bodies
// also joined and left in the same order. Sleep state and rest time are included because they
// affect later steps.
void PhysicsWorld::HashState(Hasher& h) const {
    h.Add(bullet_->time);
    h.Add(static_cast<std::uint64_t>(bullet_->bodies.size()));
    const auto add = [&h](const btVector3& v) {
        for (int i = 0; i < 3; ++i) h.Add(v[i]);
    };
    for (const RigidBody* b : bullet_->bodies) {
        const btRigidBody& body = *b->body_;
        const btTransform& t = body.getWorldTransform();
        for (int row = 0; row < 3; ++row) add(t.getBasis()[row]);
        add(t.getOrigin());
        add(body.getLinearVelocity());
        add(body.getAngularVelocity());
        h.Add(body.getActivationState());
        h.Add(body.getDeactivationTime());
    }
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // A zero step still syncs, so moved objects are in place for queries. Written this way round,
    // the test also stops on NaN.
    if (!(dt > 0.0f)) return;
    SimulateSubSteps(dt);
    WriteBackBodies();
    bullet_->triggers.Update(bullet_->dispatcher);
}

void PhysicsWorld::SyncTransforms() {
    // Nothing moved and nothing joined since the last sync: every pose in the world is still right.
    if (watched_ && !membershipChanged_ && watched_->transformChanges() == syncedChanges_) return;
    bullet_->poses.Reset();
    SyncStatics();
    SyncBodies();
    // Cleared after both syncs, because a scale change in SyncStatics relinks the collider and
    // raises the flag again.
    membershipChanged_ = false;
    if (watched_) syncedChanges_ = watched_->transformChanges();
}

namespace {

// True when the object or any of its parents changed after the change count `since`.
bool ChainChangedSince(const GameObject& go, std::uint64_t since) {
    for (const GameObject* o = &go; o; o = o->parent())
        if (o->transform().changedAt() > since) return true;
    return false;
}

}  // namespace

void PhysicsWorld::SyncStatics() {
    // With a watched world, statics whose chain has not changed since they were last looked at are
    // skipped without reading a pose (most never move); joins and leaves look at every one.
    const bool everyOne = !watched_ || membershipChanged_;
    const std::uint64_t now = watched_ ? watched_->transformChanges() : 0;
    for (std::size_t i = 0; i < bullet_->statics.size(); ++i) {
        Collider& c = *bullet_->statics[i];
        const GameObject& go = c.gameObject();
        const std::uint64_t since = c.checkedAt_;
        // Stamped even when the static is then skipped, so the next sync looks only for newer
        // changes. With since at 40, a parent changed at 42 gets the static looked at, and one
        // changed at 40 does not.
        c.checkedAt_ = now;
        if (!everyOne && !ChainChangedSince(go, since)) continue;
        const Transform& t = go.transform();
        const WorldPose& parent =
            bullet_->poses.PoseOfParent(go.parent() ? &go.parent()->transform() : nullptr);
        if (c.synced_.Matches(parent, t)) continue;
        c.synced_ = {parent, LocalPose(t)};
        const WorldPose pose = c.synced_.World();
        // Goes before the new transform: a rebuild puts the object back into Bullet at its old
        // pose, and the lines below then move it and refresh its box.
        c.FollowScale(pose.scale);
        c.object_->setWorldTransform(ToBt(pose.position, pose.rotation));
        bullet_->world.updateSingleAabb(c.object_.get());
    }
}

void PhysicsWorld::SyncBodies() {
    for (std::size_t i = 0; i < bullet_->bodies.size(); ++i) {
        RigidBody& b = *bullet_->bodies[i];
        // A piece moved under another parent belongs to that set from now on (moving touched its transform,
        // so this sync runs).
        if (b.fragment_ && b.gameObject().parent() != b.set_) {
            // Leaving must come first, since JoinSet overwrites the set_ that LeaveSet counts
            // down.
            LeaveSet(b);
            JoinSet(b);
        }
        const Transform& t = b.gameObject().transform();
        const WorldPose& parent = bullet_->poses.ParentOf(t);
        if (b.sample_.Matches(parent, t)) continue;
        b.sample_ = {parent, LocalPose(t)};
        const WorldPose pose = b.sample_.World();
        if (b.collider_) b.collider_->FollowScale(pose.scale);
        // Kinematic bodies always follow; simulated ones only when code moved their object.
        if (!Moved(pose.position, b.syncedPosition_) && !Turned(pose.rotation, b.syncedRotation_)) continue;
        b.Teleport(pose.position, pose.rotation);
        bullet_->world.updateSingleAabb(b.body_.get());
    }
}

void PhysicsWorld::SimulateSubSteps(float dt) {
    // A dt of 2.5 times kMaxSubStep gives 3 steps of dt / 3. The small subtraction keeps rounding
    // from adding a step when dt is an exact multiple. Past kMaxSubSteps the steps grow longer and
    // no time is dropped.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubStep - 1e-4f)), 1, kMaxSubSteps);
    const float sub = dt / static_cast<float>(steps);
    // Bullet counts a still body's rest time once a step against its global limit; a fragment's is
    // counted faster, so it reaches that limit after kFragmentRestTime.
    const float fragmentRest = sub * (gDeactivationTime / kFragmentRestTime - 1.0f);
    for (int s = 0; s < steps; ++s) {
        for (RigidBody* b : bullet_->bodies) {
            // Bullet clears forces after every step, so a force set for the frame is applied to each one.
            if (b->pendingForce_ != glm::vec3(0.0f)) b->body_->applyCentralForce(ToBt(b->pendingForce_));
            if (b->fragment_)
                b->body_->setUserIndex2(bullet_->time - b->placedAt_ > kSiblingContactTime ? 1 : 0);
        }
        // Zero as the sub-step limit makes Bullet advance once by exactly `sub`, without its own
        // fixed-step accumulator.
        bullet_->world.stepSimulation(sub, 0);
        bullet_->time += sub;
        for (RigidBody* b : bullet_->bodies) {
            btRigidBody& body = *b->body_;
            // Bullet zeroes the rest time of a body that moves too fast to sleep, so only pieces
            // already at rest are hurried. If the global limit were 2 s and kFragmentRestTime 0.5
            // s, the extra would be 3 * sub, making 4 * sub per step and reaching 2 after 0.5 s.
            if (b->fragment_ && body.getActivationState() == ACTIVE_TAG && body.getDeactivationTime() > 0.0f)
                body.setDeactivationTime(body.getDeactivationTime() + fragmentRest);
        }
    }
    for (RigidBody* b : bullet_->bodies) b->pendingForce_ = glm::vec3(0.0f);
}

void PhysicsWorld::WriteBackBodies() {
    for (RigidBody* b : bullet_->bodies) {
        // Kinematic bodies take their pose from the object, and a sleeping body has no new pose to
        // write.
        if (b->isKinematic || !b->body_->isActive()) continue;
        const btTransform& t = b->body_->getWorldTransform();
        // Remembered so that the next SyncBodies does not mistake the simulation's own motion for
        // a move made by code and teleport the body.
        b->syncedPosition_ = ToGlm(t.getOrigin());
        b->syncedRotation_ = ToGlm(t.getRotation());
        Transform& transform = b->transform();
        transform.SetPosition(b->syncedPosition_);
        transform.SetRotation(b->syncedRotation_);
    }
}

// --- membership ---------------------------------------------------------------------

void PhysicsWorld::InsertStatic(Collider& c) {
    c.staticSlot_ = static_cast<int>(bullet_->statics.size());
    bullet_->statics.push_back(&c);
    LinkStatic(c);
}

// Leaves the list and slot alone, so FollowScale can take a collider out and put it back without
// losing its place.
void PhysicsWorld::LinkStatic(Collider& c) {
    membershipChanged_ = true;
    bullet_->world.addCollisionObject(c.object_.get(), kAllGroups, kAllGroups);
}

void PhysicsWorld::UnlinkStatic(Collider& c) {
    membershipChanged_ = true;
    bullet_->world.removeCollisionObject(c.object_.get());
}

void PhysicsWorld::EraseStatic(Collider& c) {
    UnlinkStatic(c);
    auto& list = bullet_->statics;
    const auto slot = static_cast<std::size_t>(c.staticSlot_);
    // The last entry fills the gap: erasing slot 1 of 4 moves slot 3 to 1. When c is itself last,
    // the next line writes its own slot, so the reset to -1 has to come at the end.
    list[slot] = list.back();
    list[slot]->staticSlot_ = static_cast<int>(slot);
    list.pop_back();
    c.staticSlot_ = -1;
}

void PhysicsWorld::InsertBody(RigidBody& b) {
    b.bodySlot_ = static_cast<int>(bullet_->bodies.size());
    bullet_->bodies.push_back(&b);
    // The set number is on the body before it enters the world, so the pair filter can read it
    // from the first pair.
    JoinSet(b);
    LinkBody(b);
}

void PhysicsWorld::JoinSet(RigidBody& b) {
    b.set_ = b.fragment_ ? b.gameObject().parent() : nullptr;
    b.body_->setUserIndex(b.fragment_ ? bullet_->sets.Join(b.set_) : 0);
    b.body_->setUserIndex2(0);
}

void PhysicsWorld::LeaveSet(RigidBody& b) {
    // Index 0 means the body was never counted in a set, so plain bodies pass through here
    // unharmed.
    if (FragmentSetOf(*b.body_) > 0) bullet_->sets.Leave(b.set_);
    b.body_->setUserIndex(0);
    b.set_ = nullptr;
}

void PhysicsWorld::LinkBody(RigidBody& b) {
    membershipChanged_ = true;
    bullet_->world.addRigidBody(b.body_.get(), kAllGroups, kAllGroups);
}

void PhysicsWorld::UnlinkBody(RigidBody& b) {
    membershipChanged_ = true;
    bullet_->world.removeRigidBody(b.body_.get());
}

void PhysicsWorld::EraseBody(RigidBody& b) {
    UnlinkBody(b);
    LeaveSet(b);
    auto& list = bullet_->bodies;
    const auto slot = static_cast<std::size_t>(b.bodySlot_);
    list[slot] = list.back();
    list[slot]->bodySlot_ = static_cast<int>(slot);
    list.pop_back();
    b.bodySlot_ = -1;
}

void PhysicsWorld::Forget(Collider& c) {
    bullet_->triggers.Forget(c);
}

}  // namespace platform
