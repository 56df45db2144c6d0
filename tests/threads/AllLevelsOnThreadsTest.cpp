// Worlds on threads of their own: the all-levels bot plays its first levels one world per level, on
// one thread and then on three at once, through the real tap path (the bot's taps go through Input),
// and prints the same lines and the same closing hash both ways, so each world ends where it ends when
// played alone. The tsan preset builds this room alone under ThreadSanitizer (scripts/test-steps/tsan),
// where any race between the worlds fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AllLevels.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

struct Played {
    int exitCode = -1;
    std::string text;
};

Played PlayFirstLevels(int levels, int jobs) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    Played p;
    if (!out) return p;
    app::RunOptions o;
    o.headless = o.autoplay = o.allLevels = true;
    o.jobs = jobs;
    p.exitCode = app::PlayAllLevels(o, out, levels);
    std::fclose(out);
    p.text.assign(text, size);
    std::free(text);
    return p;
}

TEST(AllLevelsOnThreads, ThreeWorldsSideBySideEndAsEachDoesAlone) {
    RL_SKIP_UNLESS(Thread);
    const Played alone = PlayFirstLevels(3, 1);
    const Played sideBySide = PlayFirstLevels(3, 3);
    ASSERT_EQ(alone.exitCode, 0) << alone.text;
    EXPECT_EQ(sideBySide.exitCode, 0);
    EXPECT_EQ(sideBySide.text, alone.text);
    EXPECT_NE(alone.text.find("level 3: "), std::string::npos) << alone.text;
    EXPECT_NE(alone.text.find("all levels: 3 of 3 completed"), std::string::npos) << alone.text;
}

}  // namespace
