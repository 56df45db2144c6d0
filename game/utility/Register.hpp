// The component types and operations of game/utility that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::utility {

void Register(platform::Registry& r);

}  // namespace game::utility
