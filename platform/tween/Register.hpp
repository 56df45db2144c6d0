// The component types and operations of platform/tween that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::tween {

void Register(Registry& r);

}  // namespace platform::tween
