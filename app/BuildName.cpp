/*
 * Joins the version and build type, given as macros, to the compiler and target picked by the
 * preprocessor, so the text is settled when the code is compiled, not where it runs.
 */
#include "app/BuildName.hpp"

#include <fmt/format.h>

namespace app {

namespace {

// Emscripten's compiler also defines __clang__, and clang also defines __GNUC__, so the most
// specific macro has to be tested first.
std::string Compiler() {
#if defined(__EMSCRIPTEN__)
    return fmt::format("emscripten {}.{}.{} (clang {}.{}.{})", __EMSCRIPTEN_major__, __EMSCRIPTEN_minor__,
                       __EMSCRIPTEN_tiny__, __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__clang__)
    return fmt::format("clang {}.{}.{}", __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    return fmt::format("gcc {}.{}.{}", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
    return "an unknown compiler";
#endif
}

const char* Target() {
#if defined(__wasm32__)
    return "wasm32";
#elif defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i386";
#elif defined(__arm__)
    return "arm";
#else
    return "unknown target";
#endif
}

}  // namespace

std::string BuildName() {
    return fmt::format("rangeline {}, {}, {}, {}", RL_VERSION, Compiler(), Target(), RL_BUILD_TYPE);
}

}  // namespace app
