// The component types and operations of game/achievements that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::achievements {

void Register(platform::Registry& r);

}  // namespace game::achievements
