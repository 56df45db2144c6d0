/*
 * Gives scene data the names under which the helper components of this folder can be created; no
 * operations are bound here. As the strings are what scenes refer to, they must stay the same even
 * if a class is renamed.
 */
#include "game/utility/Register.hpp"

#include "game/utility/DeactiveAtAwake.hpp"
#include "game/utility/LookAtCamera.hpp"
#include "game/utility/PlaySoundScript.hpp"
#include "game/utility/PositionAtAwake.hpp"
#include "game/utility/Projectile.hpp"
#include "game/utility/ReturnToRest.hpp"
#include "game/utility/Turret.hpp"
#include "game/utility/WASDMovement.hpp"
#include "platform/content/Registry.hpp"

namespace game::utility {

void Register(platform::Registry& r) {
    r.Component<DeactiveAtAwake>("DeactiveAtAwake");
    r.Component<LookAtCamera>("LookAtCamera");
    // Derives from StateBehaviour, being attached to an animator state, but is registered through
    // the same call as the others.
    r.Component<PlaySoundScript>("PlaySoundScript");
    r.Component<PositionAtAwake>("PositionAtAwake");
    r.Component<Projectile>("Projectile");
    r.Component<ReturnToRest>("ReturnToRest");
    r.Component<Turret>("Turret");
    r.Component<WASDMovement>("WASDMovement");
}

}  // namespace game::utility
