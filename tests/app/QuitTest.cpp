// Ending the program with SIGTERM, or with SIGINT (Ctrl-C in a terminal), is an orderly quit: the loop
// stops, the engine closes down and the save writer drains, so the process exits by itself and leaves a
// whole record, and a recording its end line. Runs the real program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "game/data/SaveLoad.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// The last line of a text file ("" when there is none).
std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

TEST(Quit, SigtermAndSigintEndTheRunCleanlyWithTheProgressAndRecordingOnDisk) {
    const std::string program = RL_BINARY_DIR "/app/rangeline";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        testing_support::TempDir dir;
        const std::string data = dir.str() + "/data";
        const std::string recording = dir.str() + "/run.jsonl";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The bot plays level after level, saving at each completion, until the signal comes.
            execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--seconds", "100000",
                  "--data-dir", data.c_str(), "--record", recording.c_str(), "--log-level", "off",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until a completed level is on disk (a minute at most, for a loaded machine and the sanitizers).
        for (int i = 0; i < 600; ++i) {
            const auto now = game::SaveLoad::Load(data, /*setAside=*/false);
            if (now.data && now.data->level >= 2) break;
            usleep(100 * 1000);
        }
        ASSERT_EQ(kill(child, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);

        const auto saved = game::SaveLoad::Load(data);
        ASSERT_EQ(saved.status, game::LoadStatus::Ok) << saved.error;
        EXPECT_GE(saved.data->level, 2) << "no completed level reached the file";
        const std::string end = LastLine(recording);
        EXPECT_NE(end.find("\"end\":\"quit\""), std::string::npos) << "the recording ends on: " << end;
        EXPECT_NE(end.find("\"hash\""), std::string::npos) << end;
    }
}

}  // namespace
