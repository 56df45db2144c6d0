// Writing a file whole: what stands at the target or at a temporary name (links, FIFOs) never leads the
// write elsewhere nor blocks it, and a failed write leaves the old file and nothing else.
#include "platform/files/FileWrite.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/FullDisk.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;

// A helper lists a folder's entries in sorted order, which lets the write tests show that the
// target stands there alone afterwards. Those tests put a link, a FIFO or a size limit in the way
// of a write, or count its flushes, and then compare the text at the target. A second temporary
// folder holds a file that links point to, and its text must stay "keep". The last test asks the
// same refusals of opening for append.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteFileAtomically, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    TempDir dir, outside;
    const std::string victim = outside.Write("victim", "keep");
    const std::string target = dir.str() + "/f.json";
    fs::create_symlink(victim, target);
    ASSERT_TRUE(platform::files::WriteFileAtomically(target, std::string_view("new")).ok());
    EXPECT_EQ(ReadText(victim), "keep");
    // symlink_status does not follow links, so this passes only when the link itself has given way
    // to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(ReadText(target), "new");
}

// A link or a FIFO planted at the temporary names is swept, never written through nor waited on.
TEST(WriteFileAtomically, PlantedTemporariesNeitherLeadNorBlockTheWrite) {
    RL_SKIP_UNLESS(Fork);
    TempDir dir, outside;
    const std::string victim = outside.Write("victim", "keep");
    const std::string target = dir.str() + "/f.json";
    fs::create_symlink(victim, target + ".tmp");
    ASSERT_EQ(::mkfifo((target + ".tmp.fifo00").c_str(), 0644), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Opening a FIFO for writing normally waits for a reader, so the alarm turns such a wait
        // into a failed case.
        alarm(10);
        _exit(platform::files::WriteFileAtomically(target, std::string_view("new")).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the write hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_EQ(ReadText(target), "new");
    // The target alone remains, so both planted names are gone, as is any temporary the write made
    // itself.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"f.json"});
}

TEST(WriteFileAtomically, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
    RL_SKIP_UNLESS(FileSizeLimit);
    TempDir dir;
    const std::string target = dir.Write("f.json", "old");
    platform::files::WriteOutcome out;
    {
        // The outcome is declared outside this block so that it outlives the FullDisk, whose scope
        // ends before the checks read the folder.
        testing_support::FullDisk full(8);
        ASSERT_TRUE(full.ok());
        out = platform::files::WriteFileAtomically(target, std::string(4096, 'x'));
    }
    // EFBIG is the error a write gets when it would pass the process's file size limit.
    EXPECT_EQ(out.error, EFBIG);
    EXPECT_FALSE(out.tempWritten);
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"f.json"});
}

// A scratch write is the same whole-file replacement, only without the flushes to disk.
TEST(WriteFileAtomically, OnlyALastingWriteFlushesToDisk) {
    using platform::files::Durability;
    // A rename is recorded in the folder, not in the file, so a lasting write needs the second
    // flush for the new name to survive a power cut.
    const struct {
        Durability durability;
        std::uint64_t flushes;  // the file, then its folder
    } cases[] = {{Durability::Lasting, 2}, {Durability::Scratch, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flushes);
        TempDir dir;
        const std::string target = dir.Write("f.json", "old");
        // The counter keeps running across cases, so only its growth during this one write is
        // compared.
        const std::uint64_t before = platform::files::DiskFlushes();
        ASSERT_TRUE(platform::files::WriteFileAtomically(target, std::string_view("new"), c.durability).ok());
        EXPECT_EQ(platform::files::DiskFlushes() - before, c.flushes);
        EXPECT_EQ(ReadText(target), "new");
        EXPECT_EQ(Names(dir), std::vector<std::string>{"f.json"});
    }
}

TEST(OpenForAppend, RefusesALinkAndAFifoAndAppendsToAFile) {
    TempDir dir, outside;
    const std::string victim = outside.Write("victim", "keep");
    fs::create_symlink(victim, dir.str() + "/link");
    EXPECT_EQ(platform::files::OpenForAppend(dir.str() + "/link"), -1);
    // errno is checked straight after the failed open, before another call can change it. ELOOP is
    // what open reports for a link when told not to follow it.
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(ReadText(victim), "keep");
    // Nor is a link standing as the folder followed.
    fs::create_symlink(outside.path(), dir.str() + "/folder");
    // Here the link is in the middle of the path, which O_NOFOLLOW by itself does not refuse,
    // since it looks only at the last name.
    EXPECT_EQ(platform::files::OpenForAppend(dir.str() + "/folder/log"), -1);
    EXPECT_FALSE(fs::exists(outside.path() / "log"));

    const std::string file = dir.Write("log", "a\n");
    const int fd = platform::files::OpenForAppend(file);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(platform::files::WriteAll(fd, std::string_view("b\n")));
    ::close(fd);
    EXPECT_EQ(ReadText(file), "a\nb\n");

    // The skip stands this late so that the link and append checks above still run where FIFOs
    // cannot be made.
    RL_SKIP_UNLESS(Fifo);
    ASSERT_EQ(::mkfifo((dir.str() + "/fifo").c_str(), 0644), 0);
    // With no reader on the FIFO, a plain blocking open for writing would wait here instead of
    // returning -1.
    EXPECT_EQ(platform::files::OpenForAppend(dir.str() + "/fifo"), -1);
}

}  // namespace
