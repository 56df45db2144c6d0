// The size of the current GL window as the X server has it: SDL's own figure follows what it asked for,
// whether or not anything granted it. Apart from the tests, whose names Xlib's macros would clash with.
#pragma once

#include <glm/vec2.hpp>

namespace window_test {

// 0 x 0 off X11 or without a current window.
glm::ivec2 ServerWindowSize();

}  // namespace window_test
