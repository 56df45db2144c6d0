// The OpenGL entry points of the GL backend and the window: libepoxy on desktops (which dispatches to
// desktop GL or OpenGL ES, whichever context is current), the OpenGL ES 3.0 headers in a browser, where
// WebGL2 provides them. The one place that knows which.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
