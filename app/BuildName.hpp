// The name of the build this program is: version, compiler, target and build type, as a recording
// carries it and a replay on another build names it ("rangeline 0.1.0, gcc 12.2.0, x86_64, Release").
#pragma once

#include <string>

namespace app {

std::string BuildName();

}  // namespace app
