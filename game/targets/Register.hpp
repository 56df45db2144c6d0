// The component types and operations of game/targets that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::targets {

void Register(platform::Registry& r);

}  // namespace game::targets
