// The settings file beside the save: the window size goes in and comes back, keys it does not know
// survive a rewrite, and a broken or odd file gives one warning and the defaults instead of a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/SettingsFile.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using platform::SettingsFile;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Warnings(const testing_support::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.rfind("warning", 0) == 0;
    return n;
}

TEST(SettingsFileTest, MissingFileIsEmptyAndQuiet) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    const SettingsFile f = SettingsFile::Load(dir.str());
    EXPECT_FALSE(f.windowSize());
    EXPECT_EQ(Warnings(log), 0);
}

TEST(SettingsFileTest, WindowSizeComesBackAndOtherKeysSurviveTheRewrite) {
    testing_support::TempDir dir;
    dir.Write("settings.json",
              R"({"music": false, "window": {"width": 1, "height": 2, "display": 1}, "later": [1, 2]})");
    SettingsFile f = SettingsFile::Load(dir.str());
    f.SetWindowSize({800, 600});
    ASSERT_TRUE(f.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));

    const auto again = SettingsFile::Load(dir.str());
    EXPECT_EQ(again.windowSize(), glm::ivec2(800, 600));
    const auto json = nlohmann::json::parse(Read((dir.path() / "settings.json").string()));
    EXPECT_EQ(json["music"], false);
    EXPECT_EQ(json["later"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(json["window"]["display"], 1);
}

TEST(SettingsFileTest, BrokenOrOddFilesWarnOnceAndGiveTheDefaults) {
    const char* const files[] = {
        "",                                                // empty
        "{\"window\": {\"width\": 800",                    // cut off mid-write
        "[800, 600]",                                      // not an object
        "\x89PNG\r\n",                                     // not text at all
        R"({"window": "800x600"})",                        // the key, but not a size
        R"({"window": {"width": 800}})",                   // half a size
        R"({"window": {"width": -5, "height": 600}})",     // impossible sides
        R"({"window": {"width": 800.5, "height": 600}})",  // not whole pixels
        R"({"window": {"width": 99999999999, "height": 600}})",
    };
    for (const char* text : files) {
        testing_support::TempDir dir;
        dir.Write("settings.json", text);
        testing_support::LogCapture log;
        SettingsFile f = SettingsFile::Load(dir.str());
        EXPECT_FALSE(f.windowSize()) << text;
        EXPECT_EQ(Warnings(log), 1) << text;
        // Writing over it leaves a file that reads back whole.
        f.SetWindowSize({640, 480});
        ASSERT_TRUE(f.Save()) << text;
        EXPECT_EQ(SettingsFile::Load(dir.str()).windowSize(), glm::ivec2(640, 480)) << text;
        // What did not parse is kept beside it, byte for byte; a parsed file's other keys were kept in it.
        const auto aside = dir.path() / (std::string("settings.json") + SettingsFile::kBrokenSuffix);
        if (!nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object())
            EXPECT_EQ(Read(aside.string()), text) << text;
        else
            EXPECT_FALSE(std::filesystem::exists(aside)) << text;
    }
}

TEST(SettingsFileTest, AnUnwritableFolderFailsWithAWarning) {
    testing_support::TempDir dir;
    SettingsFile f = SettingsFile::Load((dir.path() / "missing" / "deeper").string());
    f.SetWindowSize({640, 480});
    testing_support::LogCapture log;
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(Warnings(log), 1);
}

}  // namespace

namespace {

struct AdsSwitch {
    const char* text;
    bool off;
    int warnings;
};

TEST(SettingsFileTest, OnlyAdsFalseTurnsAdsOff) {
    const AdsSwitch table[] = {
        {R"({"ads": false})", true, 0},
        {R"({"ads": true})", false, 0},
        {R"({"window": {"width": 800, "height": 600}})", false, 0},  // no switch: ads on
        {R"({"ads": "off"})", false, 1},                             // not a boolean
        {R"({"ads": 0})", false, 1},
    };
    for (const AdsSwitch& c : table) {
        testing_support::TempDir dir;
        dir.Write("settings.json", c.text);
        const SettingsFile f = SettingsFile::Load(dir.str());
        testing_support::LogCapture log;
        EXPECT_EQ(f.adsOff(), c.off) << c.text;
        EXPECT_EQ(Warnings(log), c.warnings) << c.text;
    }
}

}  // namespace
