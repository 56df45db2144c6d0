// Reading a file the program did not write: every kind of thing that can stand at the path, with links
// followed and not, each in a child so a read that hangs fails the case instead of the suite.
#include "platform/files/FileRead.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::ReadError;
using platform::files::ReadLimits;

// Each table row puts one kind of thing at a path in a fresh temporary folder, and the
// parameterized test reads that path twice, first following links and then not. The read runs in a
// forked child, which sends its message back through a pipe and its error as the exit code, and
// the parent compares both with the row. A separate test reads binary bytes in the test process
// itself, at exactly the size cap.
struct Planted {
    const char* name;
    std::function<void(const testing_support::TempDir&, const std::string& at)> plant;
    ReadError following;  // with links followed
    ReadError notFollowing;
    const char* why;  // part of the message when refused without following
};

// The contents fit the child's checks: "hello" is the text a successful read must return, and 101
// bytes is one more than the cap of 100 used there.
const Planted kPlanted[] = {
    {"regular", [](const auto& d, const std::string&) { d.Write("f", "hello"); }, ReadError::None,
     ReadError::None, ""},
    {"missing", [](const auto&, const std::string&) {}, ReadError::Missing, ReadError::Missing, "no such"},
    {"fifo", [](const auto&, const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
     ReadError::NotRegular, ReadError::NotRegular, "not a regular file"},
    {"deviceLink", [](const auto&, const std::string& at) { fs::create_symlink("/dev/zero", at); },
     ReadError::NotRegular, ReadError::NotRegular, "a link"},
    {"directory", [](const auto&, const std::string& at) { fs::create_directory(at); }, ReadError::NotRegular,
     ReadError::NotRegular, "a directory"},
    {"linkToFile",
     [](const auto& d, const std::string& at) { fs::create_symlink(d.Write("other", "hello"), at); },
     ReadError::None, ReadError::NotRegular, "a link"},
    {"danglingLink", [](const auto& d, const std::string& at) { fs::create_symlink(d.str() + "/gone", at); },
     ReadError::Missing, ReadError::NotRegular, "a link"},
    {"tooLarge", [](const auto& d, const std::string&) { d.Write("f", std::string(101, 'x')); },
     ReadError::TooLarge, ReadError::TooLarge, "101 bytes is too large"},
};

class PlantedFile : public testing::TestWithParam<Planted> {};

// Runs the read in a child and returns its error, or -1 when it hung or crashed.
int ReadInChild(const std::string& path, bool follow, std::string& why) {
    // The exit code has room only for a small number, so the message travels through this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // A read still blocked after ten seconds, such as one on a FIFO with no writer, is killed
        // by SIGALRM, and the parent then returns -1.
        alarm(10);
        ::close(pipeFds[0]);
        const auto r =
            platform::files::ReadTextFile(path, ReadLimits{.maxBytes = 100, .followLinks = follow});
        // A refused read counts as right here because the caller judges its error; only a success
        // with other bytes is wrong.
        const bool right = !r.ok() || r.bytes == "hello";
        const std::string msg = r.why + (right ? "" : " [wrong bytes: " + r.bytes + "]");
        (void)!::write(pipeFds[1], msg.data(), msg.size());
        // _exit skips the exit handlers and buffered output copied from the parent. Wrong bytes
        // exit with 100, so they are not reported as a plain success.
        _exit(right ? static_cast<int>(r.error) : 100);
    }
    ::close(pipeFds[1]);
    // Reading to end of file before waiting keeps a long message from filling the pipe and
    // stalling the child. That end comes only because the parent has closed its own write end.
    char buf[512];
    ssize_t n;
    why.clear();
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) why.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(PlantedFile, IsReadOrRefusedAtOnce) {
    RL_SKIP_UNLESS(Fork);
    testing_support::TempDir dir;
    const std::string at = dir.str() + "/f";
    GetParam().plant(dir, at);
    for (const bool follow : {true, false}) {
        std::string why;
        const int got = ReadInChild(at, follow, why);
        ASSERT_NE(got, -1) << "the read hung or crashed (follow " << follow << ")";
        const ReadError want = follow ? GetParam().following : GetParam().notFollowing;
        EXPECT_EQ(got, static_cast<int>(want)) << "follow " << follow << ": " << why;
        // The row's text describes the refusal without following, so the other pass compares the
        // error alone.
        if (!follow && want != ReadError::None) {
            EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
        }
    }
}

// The row name becomes part of the test name, which may hold only letters, digits and underscores,
// hence names like deviceLink.
INSTANTIATE_TEST_SUITE_P(Kinds, PlantedFile, testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFile, ReadsEveryByteOfABinaryFileAtTheCap) {
    testing_support::TempDir dir;
    std::string bytes(100, '\0');
    // The values wrap at 256, so the file holds a zero byte at 0, a newline at 38, a carriage
    // return at 75 and many bytes above 127. Treating it as text would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const std::string path = dir.Write("b", bytes);
    const auto r = platform::files::ReadFile(path, {.maxBytes = 100});
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), bytes);
}

}  // namespace
