// The component types and operations of platform/content that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::content {

void Register(Registry& r);

}  // namespace platform::content
