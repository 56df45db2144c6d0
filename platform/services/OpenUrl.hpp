// Hands an address to the platform's opener (browser, store app; in a browser page, a new tab). Never
// runs a shell with it. OpenUrl.desktop.cpp and OpenUrl.web.cpp are the two openers.
#pragma once

#include <string>

namespace platform {

// Logs the address and the result; false when the platform could not open it.
bool OpenUrl(const std::string& address);

// What a browser opens for `address`: a store app's listing (market://details?id=...) becomes the
// store's web page for it; any other address is itself.
std::string WebAddressFor(const std::string& address);

}  // namespace platform
