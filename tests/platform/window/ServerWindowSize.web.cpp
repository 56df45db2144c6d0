#include "tests/platform/window/ServerWindowSize.hpp"

namespace window_test {

// A page has no X server to ask.
glm::ivec2 ServerWindowSize() {
    return {0, 0};
}

}  // namespace window_test
