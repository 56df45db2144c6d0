// The component types and operations of platform/anim that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::anim {

void Register(Registry& r);

}  // namespace platform::anim
