// The component types and operations of platform/render that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::render {

void Register(Registry& r);

}  // namespace platform::render
