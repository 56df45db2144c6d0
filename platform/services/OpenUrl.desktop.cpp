#include "platform/services/OpenUrl.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

// SDL hands the address to xdg-open on Linux and reports success whether or not that program exists:
// look for it first.
bool OpenerInstalled() {
#if defined(__linux__)
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string dir = dirs.substr(at, end - at);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

bool OpenUrl(const std::string& address) {
    if (!OpenerInstalled()) {
        spdlog::warn("url: no xdg-open on PATH to open {}", address);
        return false;
    }
    const bool ok = SDL_OpenURL(address.c_str()) == 0;
    if (ok)
        spdlog::info("url: opened {}", address);
    else
        spdlog::warn("url: could not open {}: {}", address, SDL_GetError());
    return ok;
}

}  // namespace platform
