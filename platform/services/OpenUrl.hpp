// Hands an address to the platform's opener (browser, store app; in a browser page, a new tab). Never
// runs a shell with it. OpenUrl.desktop.cpp and OpenUrl.web.cpp are the two openers; a world reaches
// them through its UrlOpener, which the engine's configuration sets.
#pragma once

#include <string>

#include "platform/core/World.hpp"

namespace platform {

// Logs the address and the result; false when the platform could not open it.
bool OpenUrl(const std::string& address);

// How a world opens addresses. The assembly registers one per world.
struct UrlOpener {
    // Only log what would be opened (headless runs: tests, CI, the bot).
    bool logOnly = false;

    // Logs the address and the result; false when it could not be opened.
    bool Open(const std::string& address) const;

    // The opener serving `world`; nullptr when it runs without one (some tests, tools).
    static const UrlOpener* Of(const World& world) { return world.systems().Find<UrlOpener>(); }
};

// What a browser opens for `address`: a store app's listing (market://details?id=...) becomes the
// store's web page for it; any other address is itself.
std::string WebAddressFor(const std::string& address);

}  // namespace platform
