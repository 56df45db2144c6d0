// The component types and operations of game/flow that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::flow {

void Register(platform::Registry& r);

}  // namespace game::flow
