// The UI probe the web page reads labels through, on the shipped start scene: the level and score
// labels as the player sees them after the loading screen, a tap's score, control rectangles in window
// pixels from the top-left corner (where a tap finds the control), hidden and missing objects, and
// texts that JSON must escape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/UiProbe.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/support/StartSceneRun.hpp"

namespace {

nlohmann::json Probe(testing_support::StartSceneRun& run, const std::string& path) {
    return nlohmann::json::parse(app::UiProbe(*run.engine, path));
}

TEST(UiProbe, ReadsTheMenuLabelsAndTheScoreAfterATap) {
    testing_support::StartSceneRun run;
    run.RunLoading();
    EXPECT_FALSE(Probe(run, "/Canvas/LoadingPanel")["active"]);
    const auto level = Probe(run, "/Canvas/Hud/ProgressBar/CurLevel/Label");
    EXPECT_TRUE(level["found"]);
    EXPECT_TRUE(level["active"]);
    EXPECT_EQ(level["text"], "1");
    EXPECT_EQ(level["window"], nlohmann::json({540, 960}));
    EXPECT_EQ(level["playArea"], nlohmann::json({0, 0, 540, 960}));
    EXPECT_EQ(Probe(run, "/Canvas/Hud/Score/Value")["text"], "0");
    // A tap in the middle of the play area fires at the first target, which one shot breaks.
    run.engine->input().ScheduleTap(static_cast<float>(run.engine->world().time().time), {270, 480});
    run.Step(60);
    EXPECT_EQ(Probe(run, "/Canvas/Hud/Score/Value")["text"], "1");
}

TEST(UiProbe, RectanglesAreWindowPixelsFromTheTopLeftWhereTapsFindTheControl) {
    testing_support::StartSceneRun run;
    run.RunLoading();
    // The settings button, then the sound switch inside the panel it opens, tapped where the probe
    // says they are.
    const auto tapAt = [&](const std::string& path) {
        const auto rect = Probe(run, path)["rect"];
        const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        EXPECT_GT(w, 0) << path;
        EXPECT_GT(h, 0) << path;
        run.engine->input().ScheduleTap(static_cast<float>(run.engine->world().time().time),
                                        {x + w / 2, y + h / 2});
        run.Step(30);
    };
    EXPECT_FALSE(Probe(run, "/Canvas/Settings")["active"]);
    tapAt("/Canvas/MainPanel/SettingButton");
    EXPECT_TRUE(Probe(run, "/Canvas/Settings")["active"]);
    const std::string sound = "/Canvas/Settings/Sound/Toggle";
    ASSERT_TRUE(Probe(run, sound).contains("on"));
    const bool before = Probe(run, sound)["on"];
    tapAt(sound);
    EXPECT_NE(Probe(run, sound)["on"], before);
    EXPECT_FALSE(Probe(run, "/Canvas/Settings/Sound/Caption").contains("on"));
}

TEST(UiProbe, MissingHiddenAndOddTextsAnswerPlainly) {
    testing_support::StartSceneRun run;
    run.RunLoading();
    const auto missing = Probe(run, "/Canvas/NoSuchThing");
    EXPECT_FALSE(missing["found"]);
    EXPECT_FALSE(missing.contains("text"));
    EXPECT_TRUE(missing.contains("playArea"));
    EXPECT_FALSE(Probe(run, "/Canvas/LevelFailed")["active"]);
    EXPECT_EQ(Probe(run, "/Canvas")["text"], "");
    auto* label = run.Find("/Canvas/Hud/Score/Value")->GetComponent<platform::TextLabel>();
    struct Case {
        std::string text, read;
    } cases[] = {{"say \"hi\"\n\\", "say \"hi\"\n\\"},
                 {"Größe ½", "Größe ½"},
                 {"bad \xff byte", "bad \xef\xbf\xbd byte"}};
    for (const auto& c : cases) {
        label->text = c.text;
        EXPECT_EQ(Probe(run, "/Canvas/Hud/Score/Value")["text"], c.read) << c.text;
    }
}

}  // namespace
