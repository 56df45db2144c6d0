// The desktop's side of the window host: GL 3.3 core; the window system sends every event SDL needs;
// on X11, whether a window manager runs (through Xlib, which SDL does not ask).
#include "platform/window/WindowHost.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

GlContextKind HostGlContext() {
    return GlContextKind::Core33;
}

bool HostFitsWindowToDisplay() {
    return true;
}

void WatchHost() {}

bool HostGrantsFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A running window manager names its check window on the root (the desktop-wide hints' rule).
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &items, &after, &data);
    const bool running = got == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return running;
}

}  // namespace platform
