// The component types and operations of platform/input that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::input {

void Register(Registry& r);

}  // namespace platform::input
