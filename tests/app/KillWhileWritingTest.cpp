// The kill harness for the program's other files (scripts/test-steps/kill-while-saving runs it with the
// save file's): a child killed at random moments, over and over. The report's files are always a whole
// old or new report; a recording always reads up to its last whole line; and the game never plays on
// into a level whose completion before it could still be lost. RL_KILL_ROUNDS sets the number of kills
// (the report gets an eighth of them, the real program a fortieth, as each starts a game), RL_KILL_SEED the
// moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Recording.hpp"
#include "app/ReportFiles.hpp"
#include "app/ReportPage.hpp"
#include "game/data/SaveLoad.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

int FromEnv(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A report of `levels` levels: a longer one makes a torn write show as a cut or mixed file.
app::BalanceReport ReportOf(int levels) {
    app::BalanceReport r{
        .runs = 3, .seed = 4, .profiles = {{.profile = app::kCasual}}, .weaponPrices = {{2, 5}, {3, 15}}};
    for (int n = 1; n <= levels; ++n)
        r.profiles[0].levels.push_back({.level = n,
                                        .runs = 3,
                                        .attempts = 4,
                                        .completions = 3,
                                        .completion = 0.75,
                                        .flags = {std::string(200, 'f')},
                                        .stations = {{.station = 1, .widest = 0.3}}});
    return r;
}

// Kills `child` after `delayUs` and waits for it; false when it had stopped by itself.
bool KillAfter(pid_t child, int delayUs) {
    usleep(static_cast<useconds_t>(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

TEST(KillWhileSaving, TheReportIsAlwaysAWholeOldOrNewOne) {
    RL_SKIP_UNLESS(Fork);
    // Each write of a report is flushed to disk twice, so an eighth of the rounds take about as long.
    const int rounds = std::max(5, FromEnv("RL_KILL_ROUNDS", 25) / 8);
    const unsigned seed = static_cast<unsigned>(FromEnv("RL_KILL_SEED", 1));
    std::mt19937 rng(seed);
    const app::BalanceReport small = ReportOf(2), large = ReportOf(400);
    const std::string htmls[] = {app::ReportHtml(small), app::ReportHtml(large)};
    const std::string csvs[] = {app::ReportCsv(small), app::ReportCsv(large)};

    testing_support::TempDir dir;
    const std::string out = dir.str() + "/report";
    std::string error;
    // Kills land over a few of the child's writes, however long this machine takes for one.
    const auto from = std::chrono::steady_clock::now();
    ASSERT_TRUE(app::WriteReport(large, out, error)) << error;
    ASSERT_TRUE(app::WriteReport(small, out, error)) << error;
    const auto pair =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - from);
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(3 * pair.count()) + 2000);
    for (int round = 0; round < rounds; ++round) {
        const int delay = delayUs(rng);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string e;
            for (int i = 0;; ++i) app::WriteReport(i % 2 ? small : large, out, e);
        }
        ASSERT_TRUE(KillAfter(child, delay)) << "round " << round << ": the child stopped by itself";
        const std::string html = testing_support::ReadText(out + "/index.html"),
                          csv = testing_support::ReadText(out + "/levels.csv");
        ASSERT_TRUE(html == htmls[0] || html == htmls[1])
            << "round " << round << ", seed " << seed << ", killed after " << delay << " us: index.html of "
            << html.size() << " bytes";
        ASSERT_TRUE(csv == csvs[0] || csv == csvs[1])
            << "round " << round << ", seed " << seed << ": levels.csv of " << csv.size() << " bytes";
    }
    // The temporaries of killed writers go with the next write.
    ASSERT_TRUE(app::WriteReport(small, out, error)) << error;
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_TRUE(e.path().filename() == "index.html" || e.path().filename() == "levels.csv")
            << e.path() << " left behind";
}

// The lines of `path` that end in a newline; a cut last line is not counted.
int WholeLines(const std::string& path) {
    const std::string text = testing_support::ReadText(path);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The highest level the bot began to play (its first shot there), from the progression analytics.
int HighestStartedLevel(const std::string& dataDir) {
    std::ifstream in(dataDir + "/analytics/progression.jsonl");
    int highest = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("status", "") != "Start") continue;
        const std::string name = j.value("progression", "");
        if (name.starts_with("Level")) highest = std::max(highest, std::atoi(name.c_str() + 5));
    }
    return highest;
}

// The real game, the bot playing level after level with --record, killed anywhere in play: in the
// middle of a level, at its end, or on its loading screen. The data folder carries over, so the bot goes on.
TEST(KillWhileSaving, ARecordingReadsToItsLastWholeLineAndNoPlayedLevelLosesTheOneBefore) {
    RL_SKIP_UNLESS(Fork);
    const std::string program = RL_BINARY_DIR "/app/rangeline";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    const int rounds = std::max(2, FromEnv("RL_KILL_ROUNDS", 25) / 40);
    const unsigned seed = static_cast<unsigned>(FromEnv("RL_KILL_SEED", 1));
    std::mt19937 rng(seed);
    // Counted from the recording's header, so each kill lands in play however slow the start-up: in a
    // level, at its end, or on a loading screen.
    std::uniform_int_distribution<int> delayUs(0, 2500000);
    testing_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    fs::create_directories(data);
    for (int round = 0; round < rounds; ++round) {
        const int delay = delayUs(rng);
        const std::string recording = dir.str() + "/run" + std::to_string(round) + ".jsonl";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--seconds", "100000",
                  "--data-dir", data.c_str(), "--record", recording.c_str(), "--log-level", "off",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 600 && WholeLines(recording) == 0; ++i) usleep(100 * 1000);
        ASSERT_TRUE(KillAfter(child, delay)) << "round " << round << ": the game stopped by itself";
        const std::string where = "round " + std::to_string(round) + ", seed " + std::to_string(seed) +
                                  ", killed after " + std::to_string(delay / 1000) + " ms";

        std::string error;
        const auto r = app::ReadRecording(recording, error);
        ASSERT_TRUE(r.has_value()) << where << ": " << error;
        // Every whole line but the header: an event, or a full line of frame hashes (a kill ends the run
        // before its last short one).
        const auto hashLines = r->hashes.frames.size() / app::kFramesPerHashLine;
        EXPECT_EQ(static_cast<int>(r->events.size() + hashLines), WholeLines(recording) - 1) << where;

        const auto saved = game::SaveLoad::Load(data, /*setAside=*/false);
        if (saved.status == game::LoadStatus::Missing) continue;  // killed before the first save
        ASSERT_EQ(saved.status, game::LoadStatus::Ok) << where << ": " << saved.error;
        EXPECT_GE(saved.data->level, HighestStartedLevel(data))
            << where << ": a level was played with the completion before it not on disk";
    }
}

}  // namespace
