// A browser page's side of the window host: WebGL2 is OpenGL ES 3.0; SDL resizes the canvas on the
// window's resize event only, so a turn of the device sends one more once the page has its new size.
#include "platform/window/WindowHost.hpp"

#include <emscripten.h>

namespace platform {

GlContextKind HostGlContext() {
    return GlContextKind::Es30;
}

bool HostFitsWindowToDisplay() {
    return false;
}

void WatchHost() {
    // clang-format off
    EM_ASM({
        if (typeof window === 'undefined') return;
        const resizeSoon = () => requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
        window.addEventListener('orientationchange', resizeSoon);
        if (screen.orientation) screen.orientation.addEventListener('change', resizeSoon);
    });
    // clang-format on
}

// The browser grants the canvas full screen itself.
bool HostGrantsFullscreen(SDL_Window*) {
    return true;
}

}  // namespace platform
