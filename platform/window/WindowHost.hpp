// What the window takes from the system it runs on, a desktop or a browser page; each build links its
// own side (WindowHost.desktop.cpp, WindowHost.web.cpp): the GL context to ask for, who sizes the
// window, and the page's events that SDL does not pass on. Main thread only.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

// Desktop GL 3.3 core, or OpenGL ES 3.0 (what a browser's WebGL2 is).
enum class GlContextKind : std::uint8_t { Core33, Es30 };

// The context this build's window asks for unless told otherwise.
GlContextKind HostGlContext();

// Whether a window's first size is shrunk to fit the display; a page's canvas takes the size the page
// gives it instead.
bool HostFitsWindowToDisplay();

// Whether something grants the window full screen when asked: false on an X server with no window
// manager running, where the window must fill the display itself.
bool HostGrantsFullscreen(SDL_Window* window);

// Called once the window is open. A page also resizes its canvas when the device turns: some browsers
// report the turn before the page's new size, so the size is read again a frame later.
void WatchHost();

}  // namespace platform
