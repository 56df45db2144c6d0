// The shared test components that test scene files name (Linker, Recorder, HubLog), registered by the
// suite's main beside the program's own types.
#pragma once

namespace platform {
class Registry;
}  // namespace platform

namespace testing_support {

void RegisterSupportTypes(platform::Registry& r);

}  // namespace testing_support
