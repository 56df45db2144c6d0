#include "platform/services/OpenUrl.hpp"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

bool OpenUrl(const std::string& address) {
    const bool ok = SDL_OpenURL(address.c_str()) == 0;
    if (ok)
        spdlog::info("url: opened {}", address);
    else
        spdlog::warn("url: could not open {}: {}", address, SDL_GetError());
    return ok;
}

}  // namespace platform
