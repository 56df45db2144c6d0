// The application's private data directory: the platform's per-user app data folder (SDL), or an
// override; created when missing and returned without a trailing separator.
#pragma once

#include <string>

namespace platform {

// Empty string (after logging why) when the directory cannot be made.
std::string ResolveDataDir(const std::string& overrideDir);

}  // namespace platform
