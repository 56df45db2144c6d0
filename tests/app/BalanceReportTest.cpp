// The balance report: the human-like bot plays the shipped levels headless and the figures follow
// from its attempts; out-of-line levels are flagged; the page is one self-contained file whose charts
// hold a mark per level, and the CSV a line per level. ReportScreenshot checks the page as headless
// Chromium drew it (scripts/test-steps/report-browser sets RL_REPORT_PNG; skipped without it). The
// report's folder is checked before anything is played and its files replace the old ones whole,
// never through a link planted in the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "app/BalanceReport.hpp"
#include "app/ReportFiles.hpp"
#include "app/ReportPage.hpp"
#include "tests/platform/render/PngFile.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

app::LevelFigures Level(int n, double completion, std::vector<std::string> bought = {"skin 2"},
                        int nextSkin = 3) {
    return {.level = n,
            .runs = 4,
            .attempts = 5,
            .completions = 4,
            .completion = completion,
            .meanShots = 9,
            .meanSeconds = 20,
            .topFailStation = 2,
            .topFailCount = 1,
            .meanGems = 2,
            .moneyBefore = 3.0 * n,
            .bought = std::move(bought),
            .weapon = 2,
            .nextWeapon = 3,
            .nextPrice = 15,
            .skinsOwned = 1,
            .nextSkin = nextSkin,
            .nextSkinPrice = 20,
            .stations = {{.station = 1, .widest = 0.4}, {.station = 2, .widest = 0.15}}};
}

app::BalanceReport OneProfile(std::vector<app::LevelFigures> levels) {
    return {.profiles = {{.profile = app::kCasual, .levels = std::move(levels)}}};
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BalanceReport, FlagsADipInCompletionAndLongWaitsInTheShop) {
    const auto none = std::vector<std::string>{};
    const auto idle = [&](int n) { return Level(n, 1.0, none); };
    const auto soldOut = [&](int n) {
        app::LevelFigures l = Level(n, 1.0, none, 0);
        l.nextWeapon = 0;
        return l;
    };
    const auto Boss = [](app::LevelFigures l) {
        l.boss = true;
        return l;
    };
    const auto noSkinYet = [&](app::LevelFigures l) {
        l.skinsOwned = 0;
        return l;
    };
    // As a report of 20 runs measures it.
    const auto few = [](app::LevelFigures l, int attempts) {
        l.runs = 20;
        l.attempts = attempts;
        return l;
    };
    struct Case {
        const char* name;
        std::vector<app::LevelFigures> levels;
        std::vector<std::size_t> flagsPerLevel;
    };
    const Case cases[] = {
        {"a smooth run", {Level(1, 1.0), Level(2, 0.9), Level(3, 0.8, {"skin 3"}, 0)}, {0, 0, 0}},
        {"level 2 harder than level 3",
         {Level(1, 1.0), Level(2, 0.5), Level(3, 0.8, {"weapon 3"}, 0)},
         {0, 1, 0}},
        {"within the slack", {Level(1, 0.8), Level(2, 0.83, {}, 0)}, {0, 0}},
        // 20 of 25 against 20 of 20: z = 2.1, chance explains it.
        {"a dip within the noise of 20 runs",
         {few(Level(1, 0.8), 25), few(Level(2, 1.0, {"skin 3"}, 0), 20)},
         {0, 0}},
        // 20 of 40 against 20 of 21: z = 3.5.
        {"a dip beyond the noise of 20 runs",
         {few(Level(1, 0.5), 40), few(Level(2, 20.0 / 21, {"skin 3"}, 0), 21)},
         {1, 0}},
        {"a boss easier than the level before by noise only",
         {few(Level(1, 0.8), 25), Boss(few(Level(2, 1.0), 20)), Level(3, 0.9, {"skin 3"}, 0)},
         {0, 0, 0}},
        {"a boss is the peak",
         {Level(1, 0.95), Boss(Level(2, 0.7)), Level(3, 0.9, {"skin 3"}, 0)},
         {0, 0, 0}},
        {"a boss easier than the level before",
         {Level(1, 0.6), Boss(Level(2, 0.9)), Level(3, 0.9, {"skin 3"}, 0)},
         {1, 1, 0}},
        {"three levels without a purchase",
         {Level(1, 1.0), idle(2), idle(3), idle(4), Level(5, 1.0, {"skin 3"}, 0)},
         {0, 1, 1, 1, 0}},
        {"two levels of waiting are fine",
         {Level(1, 1.0), idle(2), idle(3), Level(4, 1.0, {"weapon 3"}, 0)},
         {0, 0, 0, 0}},
        {"nothing left to buy",
         {Level(1, 1.0, {"skin 9"}, 0), soldOut(2), soldOut(3), soldOut(4)},
         {0, 0, 0, 0}},
        {"no skin by level 4",
         {noSkinYet(Level(1, 1.0, {"weapon 2"})), noSkinYet(Level(2, 1.0, {"weapon 3"})),
          noSkinYet(Level(3, 1.0, {"weapon 4"})), noSkinYet(Level(4, 1.0, {"weapon 5"})),
          Level(5, 1.0, {"skin 2"}, 0)},
         {0, 0, 0, 1, 0}},
        {"a skin still on sale at the end", {Level(1, 1.0), Level(2, 1.0)}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::BalanceReport r = OneProfile(c.levels);
        // Unless a case plays few runs, its levels are well measured: a gap of a few points is beyond
        // chance over that many attempts.
        for (app::LevelFigures& l : r.profiles[0].levels)
            if (l.runs != 20) l.attempts = 400;
        app::FlagOutliers(r);
        for (std::size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ(r.profiles[0].levels[i].flags.size(), c.flagsPerLevel[i]) << i;
    }
}

TEST(BalanceReport, PageStandsAloneWithBothProfilesAndAMarkPerLevelInEveryChart) {
    app::BalanceReport r{
        .runs = 4,
        .seed = 9,
        .profiles = {{.profile = app::kCasual, .levels = {Level(1, 1.0), Level(2, 0.5), Level(3, 0.75)}},
                     {.profile = app::kHumanLike, .levels = {Level(1, 1.0), Level(2, 0.9), Level(3, 0.8)}}},
        .weaponPrices = {{2, 5}, {3, 15}},
        .skinPrices = {{2, 20}, {3, 40}}};
    r.profiles[0].levels[1].flags.push_back("completed <less> often");
    const std::string html = app::ReportHtml(r);
    EXPECT_EQ(Count(html, "<svg"), 2u * 7u);        // every chart for each profile
    EXPECT_EQ(Count(html, "<rect"), 2u * 6u * 3u);  // six bar charts, a bar per level
    EXPECT_EQ(Count(html, "<circle"), 2u * 3u);     // the money curves' points
    EXPECT_EQ(Count(html, "class=\"bar flag\""), 6u);
    EXPECT_NE(html.find("Casual player"), std::string::npos);
    EXPECT_NE(html.find("Human-like player"), std::string::npos);
    EXPECT_NE(html.find("reaction 300 ms &plusmn; 100 ms, timing jitter 80 ms"), std::string::npos);
    // The money chart carries the skin prices beside the weapon's, and what was bought.
    EXPECT_EQ(Count(html, "class=\"skinprice\""), 2u);
    EXPECT_EQ(Count(html, "class=\"price\""), 2u);
    EXPECT_NE(html.find("Skin prices: skin 2: 20, skin 3: 40"), std::string::npos);
    EXPECT_NE(html.find(">S</text>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_FALSE(std::regex_search(html, std::regex(R"re((src|href)=|https?:|url\()re")));
    EXPECT_NE(html.find("completed &lt;less&gt; often"), std::string::npos);
    // Bars stand up from the axis: no empty or negative heights for non-zero figures.
    const std::regex bar(R"re(<rect [^>]*height="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), bar); it != std::sregex_iterator(); ++it)
        EXPECT_GT(std::stod((*it)[1]), 0.0) << (*it)[0];

    const std::string csv = app::ReportCsv(r);
    EXPECT_EQ(Count(csv, "\n"), 7u);
    EXPECT_EQ(csv.substr(0, 8), "profile,");
    EXPECT_NE(csv.find("\ncasual,2,4,5,4,0.500,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nhuman-like,2,4,5,4,0.900,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",\"skin 2\",2,150,\""), std::string::npos) << csv;  // bought; the tightest station
    EXPECT_NE(html.find("station 2: 150 ms"), std::string::npos);

    testing_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(app::WriteReport(r, dir.str() + "/new/out", error)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new/out/index.html"));
    EXPECT_FALSE(app::WriteReport(r, "/proc/no-such-place", error));
    EXPECT_NE(error.find("/proc/no-such-place"), std::string::npos) << error;
}

// Places the report cannot go to, each refused with a message naming why, before a run is played.
TEST(ReportFolder, AFolderThatCannotTakeTheReportIsRefused) {
    testing_support::TempDir dir;
    dir.Write("file", "x");
    struct Case {
        std::string out, says;
    };
    for (const Case& c :
         {Case{"", "empty"}, Case{dir.str() + "/file", "cannot make"},
          Case{dir.str() + "/file/sub", "cannot make"}, Case{"/proc/no-such-place", "cannot"}}) {
        SCOPED_TRACE(c.out);
        const auto problem = app::CheckReportFolder(c.out);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
        std::string error;
        EXPECT_FALSE(app::WriteReport({}, c.out, error));
        EXPECT_EQ(error, *problem);
    }
    EXPECT_EQ(app::CheckReportFolder(dir.str() + "/new/out"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new/out"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "new/out"), {}), 0)
        << "the check left a file behind";
}

// Links planted under the report's names are replaced by the files, and what they pointed to stays.
TEST(ReportFolder, LinksInTheFolderAreReplacedNotFollowed) {
    testing_support::TempDir dir;
    dir.Write("victim.html", "keep me");
    std::filesystem::create_directories(dir.path() / "out");
    std::filesystem::create_symlink(dir.path() / "victim.html", dir.path() / "out/index.html");
    std::filesystem::create_symlink(dir.path() / "victim.csv", dir.path() / "out/levels.csv");
    app::BalanceReport r = OneProfile({Level(1, 1.0)});
    r.runs = 1;
    std::string error;
    ASSERT_TRUE(app::WriteReport(r, dir.str() + "/out", error)) << error;
    EXPECT_EQ(testing_support::ReadText(dir.str() + "/victim.html"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "victim.csv"));
    for (const char* name : {"out/index.html", "out/levels.csv"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.path() / name)))
            << name;
    EXPECT_EQ(testing_support::ReadText(dir.str() + "/out/index.html"), app::ReportHtml(r));
    EXPECT_EQ(testing_support::ReadText(dir.str() + "/out/levels.csv"), app::ReportCsv(r));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "out"), {}), 2)
        << "a temporary was left behind";
}

// Two shipped levels, two runs each, for every profile: every run ends in a completed level (the
// first is open), the money curve starts from the fresh record's money and the first weapon on sale is
// bought with it; the perfect bot's watch gives each station's clear windows.
TEST(BalanceReport, PlaysTheShippedLevelsWithEachProfile) {
    RL_SKIP_UNLESS(Thread);
    app::BalanceReport r;
    ASSERT_TRUE(app::PlayReport({.runs = 2, .levels = 2, .jobs = 2}, r));
    ASSERT_EQ(r.profiles.size(), app::kPlayerProfiles.size());
    for (const app::ProfileFigures& p : r.profiles) {
        SCOPED_TRACE(std::string(p.profile.id));
        ASSERT_EQ(p.levels.size(), 2u);
        const app::LevelFigures& first = p.levels[0];
        EXPECT_EQ(first.runs, 2);
        EXPECT_EQ(first.completions, 2);
        EXPECT_DOUBLE_EQ(first.completion, 1.0);
        EXPECT_GT(first.meanShots, 0);
        EXPECT_GT(first.meanSeconds, 0);
        EXPECT_GT(first.meanTargets, 0);
        EXPECT_GT(first.score, 0);
        EXPECT_GE(p.levels[1].attempts, 2);
        EXPECT_LE(p.levels[1].completion, 1.0);
        ASSERT_FALSE(first.bought.empty());
        EXPECT_EQ(first.bought.front(), "weapon 2");
        EXPECT_EQ(first.weapon, 2);
        // Each station was watched before it was played: the first level's are open wide.
        ASSERT_FALSE(first.stations.empty());
        for (const app::StationWindows& w : first.stations) {
            EXPECT_GE(w.watched, 14.0) << w.station;
            EXPECT_GT(w.widest, 0.25) << w.station;
        }
        ASSERT_NE(first.Tightest(), nullptr);
    }
    ASSERT_FALSE(r.weaponPrices.empty());
    EXPECT_EQ(r.weaponPrices.front().id, 2);
    EXPECT_FALSE(r.skinPrices.empty());
    EXPECT_GT(r.achievementRewards, 0);
}

// Runs played side by side on threads give the figures of runs played one after another.
TEST(BalanceReport, ThreadsChangeNoFigure) {
    RL_SKIP_UNLESS(Thread);
    app::BalanceReport one, three;
    ASSERT_TRUE(app::PlayReport({.runs = 3, .levels = 1, .jobs = 1}, one));
    ASSERT_TRUE(app::PlayReport({.runs = 3, .levels = 1, .jobs = 3}, three));
    EXPECT_EQ(app::ReportCsv(one), app::ReportCsv(three));
}

TEST(ReportScreenshot, ChartsAreDrawn) {
    const char* path = std::getenv("RL_REPORT_PNG");
    if (!path) GTEST_SKIP() << "RL_REPORT_PNG not set (scripts/test-steps/report-browser sets it)";
    const render_test::Png png = render_test::LoadPng(path);
    ASSERT_GT(png.width, 0) << path;
    // The bar colour (#3d8bff) and the money line's (#2a9d4b) cover a fair share of the page.
    int bars = 0, money = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const glm::ivec4 c = png.At(x, y);
            const auto near = [&](int r, int g, int b) {
                return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
            };
            bars += near(0x3d, 0x8b, 0xff) || near(0xe8, 0x54, 0x3c) ? 1 : 0;
            money += near(0x2a, 0x9d, 0x4b) ? 1 : 0;
        }
    EXPECT_GT(bars, 2000) << "bars";
    EXPECT_GT(money, 200) << "money curve";
}

}  // namespace
