// What a browser page opens for the store link: the listing's web page for a store app's address, any
// other address as it is (a look-alike is not rewritten).
#include <gtest/gtest.h>

#include "platform/services/OpenUrl.hpp"

namespace {

TEST(WebAddressFor, AStoreAppListingOpensItsWebPage) {
    const struct {
        const char* address;
        const char* opened;
    } cases[] = {
        {"market://details?id=org.rangeline.game",
         "https://play.google.com/store/apps/details?id=org.rangeline.game"},
        {"https://example.org/rangeline", "https://example.org/rangeline"},
        {"xmarket://details?id=a", "xmarket://details?id=a"},
        {"market://search?q=rangeline", "market://search?q=rangeline"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WebAddressFor(c.address), c.opened) << c.address;
}

}  // namespace
