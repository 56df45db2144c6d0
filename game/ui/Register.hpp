// The component types and operations of game/ui that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace game::ui {

void Register(platform::Registry& r);

}  // namespace game::ui
