// Numbers in the shipped content that would run a clock of play past any float (a weapon's animation
// speed, a key time, a tween's duration) are refused the way `rangeline validate` checks, naming the
// template's field, before any frame runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SceneCheck.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// Reads in binary so the text goes back byte for byte apart from the edit. A file that cannot be
// opened gives an empty string, which the search for `from` then reports.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentNumbers, NumbersThatWouldOverflowPlayAreRefusedByValidate) {
    // `file` is the template edited, `scene` the one checked; `from` must match the shipped text
    // to the character, spaces included.
    struct Case {
        const char* file;
        const char* scene;
        std::string from, to;
        const char* message;
    };
    // 3e38 still fits a float, whose largest value is about 3.4e38, so it is the field's own range
    // that has to refuse it.
    const Case cases[] = {
        {"Templates/Weapons/InGame/Gun1.template.json", "Scenes/Start", R"({"name": "Idle", "clip": "Idle"})",
         R"({"name": "Idle", "clip": "Idle", "speed": 3e38})",
         "field 'states[0].speed': expected a number from 0 to 1000, found 3e+38"},
        {"Templates/Weapons/InGame/Gun1.template.json", "Scenes/Start", R"({"time": 2.4,)",
         R"({"time": 3e38,)",
         "field 'clips[0].tracks[0].position[2].time': expected a number from 0 to 86400"},
        {"Levels/Level12.template.json", "Scenes/LevelDesign_v2", R"("duration": 0.9)", R"("duration": 1e30)",
         "field 'duration': expected a number from 0 to 86400, found 1e+30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // A fresh copy for each case keeps one edit out of the next and leaves the shipped folder
        // untouched.
        testing_support::TempDir dir;
        fs::copy(RL_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
        const fs::path file = dir.path() / c.file;
        std::string text = ReadAll(file);
        const auto at = text.find(c.from);
        // Without this stop, replace() would throw on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        // The unnamed stream closes at the end of this statement, so the edit is on disk before
        // the check reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const auto errors = app::CheckSceneFile(dir.str() + "/" + c.scene + ".scene.json", dir.str());
        ASSERT_FALSE(errors.empty()) << "validate passed";
        const std::string shown = errors.front().ToString();
        // Only the first error is looked at, so it must name both the edited file and the field.
        EXPECT_NE(shown.find(c.file), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    }
}

}  // namespace
