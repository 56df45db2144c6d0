// The component types and operations of platform/audio that scene files may name and bind to.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace platform::audio {

void Register(Registry& r);

}  // namespace platform::audio
