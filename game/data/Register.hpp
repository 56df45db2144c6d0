// The component types and operations of game/data that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::data {

void Register(platform::Registry& r);

}  // namespace game::data
