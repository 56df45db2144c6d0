#include "platform/services/OpenUrl.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

bool OpenUrl(const std::string& address) {
    // Headless runs (tests, CI) record the request instead of starting a browser.
    if (SDL_getenv("RL_HEADLESS") != nullptr) {
        spdlog::info("url: would open {}", address);
        return true;
    }
    const bool ok = SDL_OpenURL(address.c_str()) == 0;
    if (ok)
        spdlog::info("url: opened {}", address);
    else
        spdlog::warn("url: could not open {}: {}", address, SDL_GetError());
    return ok;
}

}  // namespace platform
