#include "platform/physics/BulletWorld.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace platform {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (!ca || !cb || &ca->gameObject() == &cb->gameObject()) return false;
    if (!a->hasContactResponse() || !b->hasContactResponse()) return true;
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

BulletWorld::BulletWorld() {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world.getPairCache()->setOverlapFilterCallback(&filter);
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
