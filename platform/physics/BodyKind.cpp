/*
 * Classifies an object by the components it carries and gives each kind a printable name. The
 * collider overload asks about the object the collider sits on.
 */
#include "platform/physics/BodyKind.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/DemolitionBody.hpp"
#include "platform/physics/RigidBody.hpp"

namespace platform {

const char* ToString(BodyKind kind) {
    switch (kind) {
        case BodyKind::Static:
            return "Static";
        case BodyKind::Kinematic:
            return "Kinematic";
        case BodyKind::Dynamic:
            return "Dynamic";
        case BodyKind::FragmentRoot:
            return "FragmentRoot";
        case BodyKind::Fragment:
            return "Fragment";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

BodyKind KindOf(const GameObject& object) {
    if (const auto* d = object.GetComponent<DemolitionBody>()) return d->kind();
    // A rigid body that is disabled or on an inactive object is passed over, so its object counts
    // as Static.
    if (const auto* rb = object.GetComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb->kind();
    return BodyKind::Static;
}

BodyKind KindOf(const Collider& collider) {
    return KindOf(collider.gameObject());
}

}  // namespace platform
