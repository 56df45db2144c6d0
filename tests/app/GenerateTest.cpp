// `rangeline generate`: a level it writes is ordinary content (the scene checks, the level plays to
// its end), the same seed writes the same bytes, and a level the perfect bot cannot complete is told
// and never written, as is a bad curve or a gap in the levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Generate.hpp"
#include "app/RunFolder.hpp"
#include "app/SceneCheck.hpp"
#include "platform/files/FileRead.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using testing_support::TempDir;

const std::string kContent = RL_CONTENT_DIR;
const char* kScene = "/Scenes/LevelDesign_v2.scene.json";

// Two stations a level (the first unguarded), so that the perfect bot's survey is short; the levels
// after the shipped hundred.
std::string ShortCurve(const std::string& obstacle) {
    return R"({"waveLength": 5, "bossEvery": 0, "tolerance": 1,
      "bands": [{"levels": [101, 110], "stations": [2, 2], "tightestWindow": [0.8, 0.8], "lives": [1, 1]}],
      "obstacles": [)" +
           obstacle + "]}";
}

const char* kSlidingBar =
    R"({"template": "Templates/Obstacles/SlidingBar", "moving": "Bar", "duration": [1.4, 1.4]})";

std::string Read(const std::string& file) {
    auto r = platform::files::ReadTextFile(file, {.maxBytes = 1u << 24});
    return r.ok() ? r.bytes : std::string{};
}

struct Generated : ::testing::Test {
    TempDir dir;
    app::RunFolder out = app::RunFolder::CopyOf(kContent, "rangeline-generate-test");
    app::GenerateOptions Options(const std::string& curve) {
        return {.from = 101,
                .to = 101,
                .seed = 5,
                .out = out.path(),
                .contentDir = kContent,
                .curve = dir.Write("Curve.json", curve),
                .tries = 1};
    }
};

TEST_F(Generated, ALevelIsWrittenAsContentThatChecksAndTheSameSeedWritesTheSameBytes) {
    ASSERT_TRUE(out.ok());
    const app::GenerateOptions o = Options(ShortCurve(kSlidingBar));
    ASSERT_EQ(app::Generate(o), 0);
    const std::string level = Read(out.path() + "/Levels/Level101.template.json");
    ASSERT_FALSE(level.empty());
    EXPECT_NE(level.find("\"template\": \"Templates/Obstacles/SlidingBar\""), std::string::npos);
    const std::string scene = Read(out.path() + kScene);
    EXPECT_NE(scene.find("\"Levels/Level101\""), std::string::npos);
    EXPECT_NE(scene.find("\"template\": \"Levels/Level101\""), std::string::npos);
    const auto problems = app::CheckSceneFile(out.path() + kScene, out.path());
    EXPECT_TRUE(problems.empty()) << problems[0].ToString();

    ASSERT_EQ(app::Generate(o), 0);
    EXPECT_EQ(Read(out.path() + "/Levels/Level101.template.json"), level);
    EXPECT_EQ(Read(out.path() + kScene), scene);
}

TEST_F(Generated, ALevelThePerfectBotCannotCompleteIsToldAndNotWritten) {
    ASSERT_TRUE(out.ok());
    // A wall across the line of fire whose movement goes nowhere: never a clear window.
    TempDir content;
    std::filesystem::copy(kContent, content.str(), std::filesystem::copy_options::recursive);
    content.Write("Templates/Obstacles/StillWall.template.json", R"({"name": "StillWall", "children": [
      {"name": "Wall", "position": [0, 1.5, 0], "scale": [4, 3, 0.3],
       "components": [{"type": "Obstacle"}, {"type": "BoxCollider"},
                      {"type": "TweenAnimation", "fields": {"kind": "LocalMove", "to": [0, 0, 0], "relative": true,
                        "duration": 1, "loops": -1, "loopType": "Yoyo", "autoplay": false}}]}]})");
    app::GenerateOptions o = Options(
        ShortCurve(R"({"template": "Templates/Obstacles/StillWall", "moving": "Wall", "duration": [1, 1]})"));
    o.contentDir = content.str();
    const std::string sceneBefore = Read(out.path() + kScene);
    EXPECT_EQ(app::Generate(o), 1);
    EXPECT_FALSE(std::filesystem::exists(out.path() + "/Levels/Level101.template.json"));
    EXPECT_EQ(Read(out.path() + kScene), sceneBefore);
}

TEST_F(Generated, BadInputWritesNothing) {
    ASSERT_TRUE(out.ok());
    const std::string sceneBefore = Read(out.path() + kScene);
    struct Case {
        const char* what;
        app::GenerateOptions options;
    };
    app::GenerateOptions gap = Options(ShortCurve(kSlidingBar));
    gap.from = gap.to = 105;  // the scene ends at root 100
    app::GenerateOptions outside = Options(ShortCurve(kSlidingBar));
    outside.to = 111;  // no band holds level 111
    app::GenerateOptions badCurve = Options(
        ShortCurve(R"({"template": "Templates/Obstacles/Nothing", "moving": "Bar", "duration": [1, 1]})"));
    for (const Case& c :
         {Case{"a gap", gap}, Case{"no band", outside}, Case{"an unknown template", badCurve}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::Generate(c.options), 1);
        EXPECT_FALSE(std::filesystem::exists(out.path() + "/Levels/Level101.template.json"));
        EXPECT_EQ(Read(out.path() + kScene), sceneBefore);
    }
}

}  // namespace
