// What a browser page opens for the store link: the listing's web page for a store app's address, any
// other address as it is (a look-alike is not rewritten); what a headless run does with it.
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/services/OpenUrl.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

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

namespace {

// A headless engine's opener only logs the address: the engine's configuration decides, not the
// environment the run was started in.
TEST(UrlOpener, AHeadlessEngineOnlyLogsTheAddress) {
    testing_support::TempDir dir;
    platform::Engine engine(platform::EngineConfig{.headless = true, .dataDir = dir.str()});
    const platform::UrlOpener* opener = platform::UrlOpener::Of(engine.world());
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(opener->logOnly);
    testing_support::LogCapture lines;
    EXPECT_TRUE(opener->Open("market://details?id=org.rangeline.game"));
    EXPECT_EQ(lines.CountExact("info url: would open market://details?id=org.rangeline.game"), 1);
}

}  // namespace
