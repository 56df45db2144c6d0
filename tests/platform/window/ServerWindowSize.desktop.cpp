/*
 * Asks the X server for the attributes of the current GL window, giving 0 x 0 when any step fails.
 */
#include "tests/platform/window/ServerWindowSize.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace window_test {

glm::ivec2 ServerWindowSize() {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    XSync(info.info.x11.display, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {0, 0};
    return {a.width, a.height};
}

}  // namespace window_test
