#include "platform/physics/BulletWorld.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

namespace {

bool IsAncestor(const GameObject& maybeAncestor, const GameObject& of) {
    for (const GameObject* p = of.parent(); p; p = p->parent())
        if (p == &maybeAncestor) return true;
    return false;
}

// One object and its own descendants never touch: a body does not collide with colliders it carries, and
// the pieces of a fragment set do not start inside a collider left on the set's root.
bool SameLine(const GameObject& a, const GameObject& b) {
    return &a == &b || IsAncestor(a, b) || IsAncestor(b, a);
}

// Two pieces of one set that both fly, past the set's contact time. Read from the collision objects alone:
// a piece's object is the Bullet body its RigidBody made.
bool InFlightApart(const btCollisionObject& a, const btCollisionObject& b) {
    constexpr float kMinSpeed2 = PhysicsWorld::kSiblingFlightSpeed * PhysicsWorld::kSiblingFlightSpeed;
    return PastSiblingContact(a) && PastSiblingContact(b) &&
           static_cast<const btRigidBody&>(a).getLinearVelocity().length2() > kMinSpeed2 &&
           static_cast<const btRigidBody&>(b).getLinearVelocity().length2() > kMinSpeed2;
}

// Two colliders that do not touch now, whatever their shapes. Pieces of one set are siblings, so only the
// flight rule parts them (or their being one object, which a second body on it would make).
bool KeptApart(const btCollisionObject& a, const Collider& ca, const btCollisionObject& b,
               const Collider& cb) {
    const int set = FragmentSetOf(a);
    if (set > 0 && set == FragmentSetOf(b))
        return InFlightApart(a, b) || &ca.gameObject() == &cb.gameObject();
    return SameLine(ca.gameObject(), cb.gameObject());
}

bool KeptApart(const btBroadphasePair& pair) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    return ca && cb && KeptApart(*a, *ca, *b, *cb);
}

// Marks a cached pair whose manifolds the near callback emptied and no narrow phase has filled since
// (Bullet leaves the pair's own word to its user and sets it to 0 when it makes a pair).
constexpr int kEmptied = 1;

// A pair stays in the cache while the two overlap, past the filter that let it in; an object moved under
// another since then, or a piece now in flight apart from its set, is caught here, every step, and what its
// pair had touched is dropped so the solver does not push it.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Two objects at rest are skipped before anything is looked up: a heap of sleeping pieces costs nothing.
    if (!dispatcher.needsCollision(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                   static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
        return;
    auto& ours = static_cast<Dispatcher&>(dispatcher);
    if (!KeptApart(pair)) {
        pair.m_internalTmpValue = 0;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Emptied on an earlier step and kept apart since: nothing to drop, and the manifolds (cold in memory
    // with many pieces in flight) are not read.
    if (!pair.m_algorithm || pair.m_internalTmpValue == kEmptied) return;
    btManifoldArray& manifolds = ours.manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    pair.m_internalTmpValue = kEmptied;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (!ca || !cb || KeptApart(*a, *ca, *b, *cb)) return false;
    if (!a->hasContactResponse() || !b->hasContactResponse()) return true;
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

int FragmentSets::Join(const GameObject* set) {
    auto [it, made] = sets_.try_emplace(set, Entry{0, 0});
    if (made) it->second.id = ++lastId_;
    ++it->second.pieces;
    return it->second.id;
}

void FragmentSets::Leave(const GameObject* set) {
    const auto it = sets_.find(set);
    if (it != sets_.end() && --it->second.pieces == 0) sets_.erase(it);
}

BulletWorld::BulletWorld() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(NearCallback);
    // Bullet would refresh every box each step, sleeping bodies and statics included; the sync refreshes
    // those that moved, and joining or a new shape computes a fresh one.
    world.setForceUpdateAllAabbs(false);
    // Overlaps of moving objects are gathered once a step, tree against tree, instead of one query per
    // moved object: cheaper with many bodies in flight, and every overlap meets the pair filter again
    // each step, so a fragment piece that slows down touches its set again at once.
    broadphase.m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
    // Components normally leave before the world goes; anything still here is only unlinked.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
}

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

}  // namespace platform
