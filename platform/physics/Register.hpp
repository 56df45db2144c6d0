// The component types and operations of platform/physics that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::physics {

void Register(Registry& r);

}  // namespace platform::physics
