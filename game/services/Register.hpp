// The component types and operations of game/services that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::services {

void Register(platform::Registry& r);

}  // namespace game::services
