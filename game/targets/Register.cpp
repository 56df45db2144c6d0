/*
 * Ties the component classes of this folder to the names under which scene files refer to them.
 */
#include "game/targets/Register.hpp"

#include "game/targets/BossShapeController.hpp"
#include "game/targets/CrossWhenHit.hpp"
#include "game/targets/ExplodeManager.hpp"
#include "game/targets/Gem.hpp"
#include "game/targets/Obstacle.hpp"
#include "game/targets/Target.hpp"
#include "game/targets/TargetItemButton.hpp"
#include "game/targets/TargetShape.hpp"
#include "game/targets/TargetShapeController.hpp"
#include "platform/content/Registry.hpp"

namespace game::targets {

void Register(platform::Registry& r) {
    // The string is the key that scene data uses, so changing it breaks scenes naming the
    // component, while the C++ class can be renamed without touching them. A new component needs
    // its own line here.
    r.Component<BossShapeController>("BossShapeController");
    r.Component<CrossWhenHit>("CrossWhenHit");
    r.Component<ExplodeManager>("ExplodeManager");
    r.Component<Gem>("Gem");
    r.Component<Obstacle>("Obstacle");
    r.Component<Target>("Target");
    r.Component<TargetItemButton>("TargetItemButton");
    r.Component<TargetShape>("TargetShape");
    r.Component<TargetShapeController>("TargetShapeController");
}

}  // namespace game::targets
