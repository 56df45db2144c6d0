// The component types and operations of game/shooting that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::shooting {

void Register(platform::Registry& r);

}  // namespace game::shooting
