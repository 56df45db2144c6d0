// The component types and operations of platform/fx that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::fx {

void Register(Registry& r);

}  // namespace platform::fx
