// The page's opener: a new tab, which may not reach back into the game's page. A store app's own
// address (market://) means nothing to a desktop browser, so it opens the store's web page for the
// same listing.
#include "platform/services/OpenUrl.hpp"

#include <emscripten.h>
#include <spdlog/spdlog.h>

// clang-format off
EM_JS(int, rl_open_tab, (const char* address), {
    if (typeof window === 'undefined') return 0;
    const tab = window.open(UTF8ToString(address), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on

namespace platform {

bool OpenUrl(const std::string& address) {
    const std::string shown = WebAddressFor(address);
    const bool ok = rl_open_tab(shown.c_str()) != 0;
    if (ok)
        spdlog::info("url: opened {} in a new tab", shown);
    else
        spdlog::warn("url: the browser did not open a tab for {} (a pop-up blocker?)", shown);
    return ok;
}

}  // namespace platform
