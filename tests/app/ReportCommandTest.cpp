// `rangeline report` as the real program: a folder it cannot write to is refused before any run is
// played, and SIGTERM or SIGINT end it through its clean-up, leaving no temporary folder and the old
// report (here: none) as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = RL_BINARY_DIR "/app/rangeline";

// Starts the program with `args`, its temporary folders under `tmp` and its output into `out`.
pid_t Start(const std::vector<std::string>& args, const std::string& tmp, const std::string& out) {
    const pid_t child = fork();
    if (child != 0) return child;
    setenv("TMPDIR", tmp.c_str(), 1);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kProgram.c_str(), argv.data());
    _exit(127);
}

int ExitCode(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReportCommand, AnOutFolderItCannotWriteIsRefusedBeforePlaying) {
    if (access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << kProgram << " is not built";
    testing_support::TempDir dir;
    dir.Write("file", "x");
    struct Case {
        std::string out;
        int code;
    };
    for (const Case& c : {Case{"", 2}, Case{dir.str() + "/file/sub", 1}, Case{dir.str() + "/file", 1}}) {
        SCOPED_TRACE("--out '" + c.out + "'");
        const std::string log = dir.str() + "/log";
        const pid_t child = Start({"report", "--runs", "1", "--levels", "1", "--out", c.out}, dir.str(), log);
        ASSERT_GT(child, 0);
        EXPECT_EQ(ExitCode(child), c.code);
        const std::string said = testing_support::ReadText(log);
        EXPECT_EQ(said.find("report: level"), std::string::npos) << "it played first:\n" << said;
        EXPECT_FALSE(said.empty()) << "no reason given";
    }
}

TEST(ReportCommand, AStopSignalLeavesNoTemporaryFolderAndNoReport) {
    if (access(kProgram.c_str(), X_OK) != 0) GTEST_SKIP() << kProgram << " is not built";
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        testing_support::TempDir dir;
        const std::string tmp = dir.str() + "/tmp", out = dir.str() + "/report";
        fs::create_directories(tmp);
        const pid_t child =
            Start({"--log-level", "warn", "report", "--runs", "3", "--levels", "2", "--out", out}, tmp,
                  dir.str() + "/log");
        ASSERT_GT(child, 0);
        // Until a run's folder exists (a minute at most, for a loaded machine and the sanitizers).
        for (int i = 0; i < 600 && fs::is_empty(tmp); ++i) usleep(100 * 1000);
        ASSERT_FALSE(fs::is_empty(tmp)) << "no run started";
        usleep(200 * 1000);
        ASSERT_EQ(kill(child, sig), 0);
        EXPECT_EQ(ExitCode(child), 128 + sig) << testing_support::ReadText(dir.str() + "/log");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
        EXPECT_TRUE(left.empty()) << left.front() << " left behind";
        EXPECT_FALSE(fs::exists(out + "/index.html"));
    }
}

}  // namespace
