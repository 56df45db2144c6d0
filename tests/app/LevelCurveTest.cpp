// The generator's designer data: the shipped curve reads, its targets rise along a wave and drop after
// its boss, and every bad field is told by name, as the validator tells a scene's.
#include <gtest/gtest.h>

#include <string>

#include "app/LevelCurve.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using testing_support::TempDir;

// Passed to the reader as the content folder beside the curve file itself, so even the made-up
// curves below are read against the shipped templates. Renaming the SlidingBar template or its Bar
// child would break the good curve as well as the bad cases.
const std::string kContent = RL_CONTENT_DIR;

// A small good curve; each bad case replaces one piece of it.
std::string Curve(
    const std::string& band = R"({"levels": [21, 30], "stations": [5, 7],
      "tightestWindow": [0.8, 0.5], "lives": [6, 8]})",
    const std::string& obstacle = R"({"template": "Templates/Obstacles/SlidingBar", "moving": "Bar",
      "duration": [1.8, 1.1]})",
    const std::string& extra = "") {
    // The pieces are spliced in as raw text. `band` and `obstacle` land inside array brackets, so
    // two objects joined by a comma make two entries, as the overlapping case does; `extra`
    // follows a finished array and has to bring its own leading comma.
    return R"({"waveLength": 5, "bossEvery": 5, "bands": [)" + band + R"(], "obstacles": [)" + obstacle +
           R"(], "bosses": [{"template": "Templates/Bosses/RobotStation", "lives": [40, 60]}])" + extra + "}";
}

TEST(LevelCurve, TheShippedCurveReadsAndRisesInWavesWithABossAtEachEnd) {
    platform::ContentErrors errors;
    const auto curve = app::ReadLevelCurve(kContent + "/Design/LevelCurve.json", kContent, errors);
    // The message guards `errors[0]` because a reader that failed without reporting a problem
    // would leave the list empty. Stopping here also keeps the loop from dereferencing a missing
    // curve.
    ASSERT_TRUE(curve) << (errors.empty() ? "" : errors[0].ToString());
    for (int level = 21; level <= 100; ++level) {
        const auto t = app::TargetFor(*curve, level);
        ASSERT_TRUE(t) << level;
        EXPECT_EQ(t->boss, level % 5 == 0) << level;
        // Levels 21, 26, 31 and so on open a wave and are skipped, as the targets may ease off
        // after a boss. Skipping 21 also means level 20 is never asked for, and every other `level
        // - 1` was already asserted on the pass before, so `before` can be dereferenced. Equal
        // neighbours pass: only a wider window or fewer stations fails.
        if (level % 5 != 1) {  // within a wave the next level asks for more
            const auto before = app::TargetFor(*curve, level - 1);
            EXPECT_LE(t->window, before->window) << level;
            EXPECT_GE(t->stations, before->stations) << level;
        }
    }
    // Both are boss levels, the same place in their waves, so this compares wave with wave, which
    // the loop leaves out. Here the window has to be strictly smaller.
    EXPECT_LT(app::TargetFor(*curve, 100)->window, app::TargetFor(*curve, 25)->window);
    // Past the end of the curve there is no target at all, rather than the last one repeated.
    EXPECT_FALSE(app::TargetFor(*curve, 101));
}

TEST(LevelCurve, BadFieldsAreToldByName) {
    struct Case {
        const char* what;
        std::string text;
        // Only the first problem is compared, and only its beginning, so further problems or a
        // longer message do not fail a case. Indexes count from 0: the second band is `bands[1]`.
        std::string expected;  // the start of the first problem after the file's name
    };
    const Case cases[] = {
        {"negative station count",
         Curve(R"({"levels": [21, 30], "stations": [-2, 7], "tightestWindow": [0.8, 0.5],
             "lives": [6, 8]})"),
         "field 'bands[0].stations[0]': a count cannot be negative (found -2)"},
        {"negative lives", Curve(R"({"levels": [21, 30], "stations": [5, 7], "tightestWindow": [0.8, 0.5],
             "lives": [6, -1]})"),
         "field 'bands[0].lives[1]': a count cannot be negative (found -1)"},
        {"window of nothing", Curve(R"({"levels": [21, 30], "stations": [5, 7], "tightestWindow": [0.8, 0],
             "lives": [6, 8]})"),
         "field 'bands[0].tightestWindow': an impossible window of 0 s"},
        {"window longer than a station is watched", Curve(R"({"levels": [21, 30], "stations": [5, 7],
             "tightestWindow": [40, 0.5], "lives": [6, 8]})"),
         "field 'bands[0].tightestWindow': an impossible window of 40 s"},
        {"unknown obstacle template",
         Curve({}, R"({"template": "Templates/Obstacles/Spinner", "moving": "Bar",
             "duration": [1.8, 1.1]})"),
         "field 'obstacles[0].template': unknown template 'Templates/Obstacles/Spinner'"},
        {"a child the template lacks",
         Curve({}, R"({"template": "Templates/Obstacles/SlidingBar", "moving": "Arm",
             "duration": [1.8, 1.1]})"),
         "field 'obstacles[0].moving': template 'Templates/Obstacles/SlidingBar' has no child 'Arm'"},
        {"durations the wrong way",
         Curve({}, R"({"template": "Templates/Obstacles/SlidingBar", "moving": "Bar",
             "duration": [1.1, 1.8]})"),
         "field 'obstacles[0].duration': durations are above 0 s, the slowest first"},
        {"unknown environment", Curve({}, {}, R"(, "environments": ["Env_7"])"),
         "field 'environments[0]': unknown environment \"Env_7\""},
        {"misspelt key", Curve({}, {}, R"(, "bosEvery": 5)"), "field 'bosEvery': unknown key"},
        {"levels backwards", Curve(R"({"levels": [30, 21], "stations": [5, 7], "tightestWindow": [0.8, 0.5],
             "lives": [6, 8]})"),
         "field 'bands[0].levels': levels run from 1 up, first to last"},
        {"overlapping bands", Curve(R"({"levels": [21, 30], "stations": [5, 7], "tightestWindow": [0.8, 0.5],
             "lives": [6, 8]}, {"levels": [30, 40], "stations": [5, 7], "tightestWindow": [0.8, 0.5], "lives": [6, 8]})"),
         "field 'bands[1].levels': overlaps the band of levels 21 to 30"},
        {"a forced skin that forces nothing", Curve({}, {}, R"(, "forcedSkins": {"every": 3, "skins": [1]})"),
         "field 'forcedSkins.skins[0]': a forced skin is 2 to 9"},
        {"not JSON", "{\"bands\": [", "not a JSON object"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Write("Curve.json", c.text);
        // A new list for each case, so that `errors[0]` cannot be a problem left from the case
        // before.
        platform::ContentErrors errors;
        EXPECT_FALSE(app::ReadLevelCurve(file, kContent, errors));
        ASSERT_FALSE(errors.empty());
        const std::string told = errors[0].ToString();
        // `rfind` with position 0 can match only at the very start, which makes it a prefix test.
        // Two separators are accepted: a comma before a named field, a colon when the problem
        // concerns the whole file, as with text that is not JSON.
        EXPECT_EQ(
            told.rfind(file + ", " + c.expected, 0) == 0 || told.rfind(file + ": " + c.expected, 0) == 0,
            true)
            << told;
    }
    // The unaltered curve has to read without a problem; otherwise the cases above could be
    // refused for something in the shared text instead of the piece they replace.
    const std::string good = dir.Write("Curve.json", Curve());
    platform::ContentErrors errors;
    EXPECT_TRUE(app::ReadLevelCurve(good, kContent, errors));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
