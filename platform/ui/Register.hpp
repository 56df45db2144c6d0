// The component types and operations of platform/ui that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::ui {

void Register(Registry& r);

}  // namespace platform::ui
