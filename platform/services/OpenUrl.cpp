/*
 * Opens an address or, in log-only mode, merely logs it, and turns store-app links into web links.
 */
#include "platform/services/OpenUrl.hpp"

#include <spdlog/spdlog.h>

namespace platform {

bool UrlOpener::Open(const std::string& address) const {
    if (logOnly) {
        spdlog::info("url: would open {}", address);
        return true;
    }
    return OpenUrl(address);
}

std::string WebAddressFor(const std::string& address) {
    const std::string market = "market://details?";
    // Searching back from position 0 tests the prefix alone.
    if (address.rfind(market, 0) != 0) return address;
    return "https://play.google.com/store/apps/details?" + address.substr(market.size());
}

}  // namespace platform
