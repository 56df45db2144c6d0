/*
 * Ties test component types to text names in a registry the caller owns.
 */
#include "tests/support/SupportTypes.hpp"

#include "platform/content/Registry.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/Linker.hpp"
#include "tests/support/Recorder.hpp"

namespace testing_support {

void RegisterSupportTypes(platform::Registry& r) {
    // Test scene files use these strings, so changing one breaks the scenes naming it.
    r.Component<Linker>("Linker");
    r.Component<Recorder>("Recorder");
    r.Component<HubLog>("HubLog");
}

}  // namespace testing_support
