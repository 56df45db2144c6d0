// The kind of physical body an object is: static or kinematic colliders, simulated bodies, and the two
// kinds the fragment kit adds (the root of a fragment set and its pieces).
#pragma once

namespace platform {

class Collider;
class GameObject;

enum class BodyKind {
    Static,        // colliders only: they follow the object's transform
    Kinematic,     // a rigid body moved by its transform, pushing simulated bodies
    Dynamic,       // a simulated rigid body
    FragmentRoot,  // the root of a prepared fragment set
    Fragment,      // one piece of a fragment set
};

const char* ToString(BodyKind kind);

// Reads the object's demolition body first, then its rigid body; Static when it has neither.
BodyKind KindOf(const GameObject& object);
BodyKind KindOf(const Collider& collider);

}  // namespace platform
