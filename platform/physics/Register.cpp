/*
 * Ties physics component types to the string names scene files use for them, through one call that
 * fills the registry passed in.
 */
#include "platform/physics/Register.hpp"

#include "platform/content/Registry.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/FragmentExplosion.hpp"
#include "platform/physics/FragmentPiece.hpp"
#include "platform/physics/FragmentRoot.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace platform::physics {

void Register(Registry& r) {
    // Scene files refer to these strings, so a class can be renamed while its string has to stay
    // as it is.
    r.Component<BoxCollider>("BoxCollider");
    r.Component<CapsuleCollider>("CapsuleCollider");
    r.Component<ConvexCollider>("ConvexCollider");
    r.Component<FragmentExplosion>("FragmentExplosion");
    r.Component<FragmentPiece>("FragmentPiece");
    r.Component<FragmentRoot>("FragmentRoot");
    r.Component<RigidBody>("RigidBody");
    r.Component<SphereCollider>("SphereCollider");
}

}  // namespace platform::physics
