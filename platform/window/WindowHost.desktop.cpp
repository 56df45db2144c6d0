// The desktop's side of the window host: GL 3.3 core; the window system sends every event SDL needs.
#include "platform/window/WindowHost.hpp"

namespace platform {

GlContextKind HostGlContext() {
    return GlContextKind::Core33;
}

bool HostFitsWindowToDisplay() {
    return true;
}

void WatchHost() {}

}  // namespace platform
