// Hands an address to the platform's opener (browser, store app). Never runs a shell with it.
#pragma once

#include <string>

namespace platform {

// Logs the address and the result; false when the platform could not open it.
bool OpenUrl(const std::string& address);

}  // namespace platform
