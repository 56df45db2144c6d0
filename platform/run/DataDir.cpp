/*
 * Takes the override or else SDL's per-user folder, strips trailing separators but keeps a lone
 * root "/", and creates the folder.
 */
#include "platform/run/DataDir.hpp"

#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

std::string ResolveDataDir(const std::string& overrideDir) {
    std::string dir = overrideDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("rangeline", "rangeline");
        if (!pref) {
            spdlog::error("data: no per-user data directory ({}); pass --data-dir", SDL_GetError());
            return {};
        }
        dir = pref;
        // SDL hands the string over to the caller, so it is freed once copied.
        SDL_free(pref);
    }
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    std::error_code ec;
    // With an error code this reports failure instead of throwing; a directory that already exists
    // is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        spdlog::error("data: cannot create '{}': {}", dir, ec.message());
        return {};
    }
    return dir;
}

}  // namespace platform
