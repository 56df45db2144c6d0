// The settings file beside the save: the window size goes in and comes back, keys it does not know
// survive a rewrite, and a broken or odd file gives one warning and the defaults instead of a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/SettingsFile.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using platform::SettingsFile;
using testing_support::ReadText;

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

// Only the keys this program owns are written back: a file stuffed with other keys (a deeply nested
// one grew to 100 MB when it was rewritten) comes back as the few bytes of the owned ones.
TEST(SettingsFileTest, WindowSizeComesBackAndOnlyTheOwnedKeysAreWritten) {
    testing_support::TempDir dir;
    dir.Write("settings.json",
              R"({"music": false, "window": {"width": 1, "height": 2, "display": 1}, "ads": false,
                  "later": [[[[[[[[[[[[1]]]]]]]]]]]]})");
    SettingsFile f = SettingsFile::Load(dir.str());
    f.SetWindowSize({800, 600});
    ASSERT_TRUE(f.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json.tmp"));

    const auto again = SettingsFile::Load(dir.str());
    EXPECT_EQ(again.windowSize(), glm::ivec2(800, 600));
    EXPECT_TRUE(again.adsOff());
    const auto json = nlohmann::json::parse(ReadText((dir.path() / "settings.json").string()));
    EXPECT_EQ(json, nlohmann::json::parse(R"({"window": {"width": 800, "height": 600}, "ads": false})"));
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
            EXPECT_EQ(ReadText(aside.string()), text) << text;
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

namespace {

namespace fs = std::filesystem;

// Something planted in the data folder, and what must hold after a start and a quit (a Load, a new
// window size and a Save) that ran in a child, so that a hang fails the case instead of the suite.
struct Planted {
    const char* name;
    void (*plant)(const std::string& dir, const std::string& victim);
    bool saved;  // Save writes settings.json (else it is left as it is)
};

const Planted kPlanted[] = {
    {"fifoAsTheFile",
     [](const std::string& d, const std::string&) {
         ASSERT_EQ(::mkfifo((d + "/settings.json").c_str(), 0644), 0);
     },
     false},
    {"linkToDevZero",
     [](const std::string& d, const std::string&) { fs::create_symlink("/dev/zero", d + "/settings.json"); },
     false},
    {"linkOutOfTheFolder",
     [](const std::string& d, const std::string& victim) {
         fs::create_symlink(victim, d + "/settings.json");
     },
     false},
    {"linkAtTheTemporaryName",
     [](const std::string& d, const std::string& victim) {
         fs::create_symlink(victim, d + "/settings.json.tmp");
     },
     true},
    {"fifoAtTheTemporaryName",
     [](const std::string& d, const std::string&) {
         ASSERT_EQ(::mkfifo((d + "/settings.json.tmp").c_str(), 0644), 0);
     },
     true},
    {"deeplyNested",
     [](const std::string& d, const std::string&) {
         std::ofstream(d + "/settings.json")
             << "{\"window\": {\"width\": 800, \"height\": 600}, \"x\": " << std::string(20000, '[')
             << std::string(20000, ']') << "}";
     },
     true},
    {"tooLarge",
     [](const std::string& d, const std::string&) {
         std::ofstream(d + "/settings.json")
             << "{\"x\": \"" << std::string(SettingsFile::kMaxBytes, 'x') << "\"}";
     },
     true},
};

class PlantedSettings : public testing::TestWithParam<Planted> {};

TEST_P(PlantedSettings, NeitherHangsNorWritesOutsideNorGrows) {
    RL_SKIP_UNLESS(Fork);
    testing_support::TempDir dir, outside;
    const std::string victim = outside.Write("victim", "keep");
    GetParam().plant(dir.str(), victim);
    const auto before = fs::symlink_status(dir.path() / "settings.json").type();
    const std::string beforeText =
        before == fs::file_type::regular ? ReadText((dir.path() / "settings.json").string()) : "";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        SettingsFile f = SettingsFile::Load(dir.str());
        f.SetWindowSize({640, 480});
        _exit(f.Save() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the start or the quit hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status) == 0, GetParam().saved);
    EXPECT_EQ(ReadText(victim), "keep");
    const fs::path file = dir.path() / "settings.json";
    if (GetParam().saved) {
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_LT(fs::file_size(file), 100u);
        EXPECT_EQ(SettingsFile::Load(dir.str()).windowSize(), glm::ivec2(640, 480));
        // What could not be read is kept beside it, byte for byte.
        if (!beforeText.empty()) {
            EXPECT_EQ(ReadText(file.string() + SettingsFile::kBrokenSuffix), beforeText);
        }
    } else {
        EXPECT_EQ(fs::symlink_status(file).type(), before) << "left where it is";
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("settings.json.tmp"))
            << e.path() << " left behind";
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedSettings, testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
