#include "platform/services/OpenUrl.hpp"

namespace platform {

std::string WebAddressFor(const std::string& address) {
    const std::string market = "market://details?";
    if (address.rfind(market, 0) != 0) return address;
    return "https://play.google.com/store/apps/details?" + address.substr(market.size());
}

}  // namespace platform
