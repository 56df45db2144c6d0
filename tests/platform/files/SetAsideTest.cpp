// Moving files aside never replaces another file, and the folder lock excludes a second holder, in this
// process and in another.
#include "platform/files/SetAside.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/FolderLock.hpp"
#include "tests/support/PlatformNeeds.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::FolderLock;
using testing_support::ReadText;
using testing_support::TempDir;

// Files are moved aside inside temporary folders and compared by their text, to show that what
// already stood at a name is kept. The lock tests then take one folder's lock from the same
// process, from a forked child and from eight children together. A FolderLock tries for the lock
// as it is constructed, status() gives the result, and the lock lasts as long as its holder.
// Children report through their exit codes, because a failed expectation inside them would not
// reach the parent.
TEST(RenameNoReplace, MovesOnlyOntoAFreeName) {
    TempDir dir;
    const std::string a = dir.Write("a", "A"), b = dir.Write("b", "B");
    // The result is the error number itself, with 0 for success, so errno is not consulted.
    EXPECT_EQ(platform::files::RenameNoReplace(a, b), EEXIST);
    EXPECT_EQ(ReadText(a), "A");
    EXPECT_EQ(ReadText(b), "B");
    // A dangling link counts as something at the name.
    fs::create_symlink(dir.str() + "/gone", dir.str() + "/link");
    EXPECT_EQ(platform::files::RenameNoReplace(a, dir.str() + "/link"), EEXIST);
    EXPECT_EQ(platform::files::RenameNoReplace(a, dir.str() + "/c"), 0);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(ReadText(dir.str() + "/c"), "A");
}

TEST(SetAside, NumbersCopiesKeepsOneOfEachAndDropsTheOldest) {
    TempDir dir;
    const std::string f = dir.str() + "/s.json";
    // Passes 0 to 3 are kept as numbers 1 to 4. With a limit of 3, the first three drop nothing
    // and the fourth drops one, after which the unnumbered ".broken" is gone. Each pass writes
    // different text, so none counts as already kept.
    for (int i = 0; i < 4; ++i) {
        dir.Write("s.json", "broken " + std::to_string(i));
        const auto out = platform::files::SetAside(f, ".broken", 3);
        EXPECT_EQ(out.keptAs, platform::files::AsidePath(f, ".broken", i + 1));
        EXPECT_EQ(out.dropped.size(), i == 3 ? 1u : 0u);
    }
    EXPECT_FALSE(fs::exists(f + ".broken"));
    EXPECT_EQ(ReadText(f + ".broken.4"), "broken 3");
    // This is the text of copy 4 again, so SetAside names that copy instead of making a fifth.
    dir.Write("s.json", "broken 3");
    const auto again = platform::files::SetAside(f, ".broken", 3);
    EXPECT_TRUE(again.alreadyKept);
    EXPECT_EQ(again.keptAs, f + ".broken.4");
    EXPECT_TRUE(fs::exists(f)) << "already kept: left where it is";
}

TEST(FolderLock, ExcludesASecondHolderHereAndInAnotherProcess) {
    RL_SKIP_UNLESS(FileLock);
    TempDir dir;
    {
        FolderLock first(dir.str());
        ASSERT_EQ(first.status(), FolderLock::Status::Held);
        // Locks taken with fcntl belong to the whole process and would let this second holder in,
        // so exclusion within one process needs its own check.
        FolderLock second(dir.str());
        EXPECT_EQ(second.status(), FolderLock::Status::InUse);
        const pid_t child = fork();
        // _exit runs no destructors, so the child's copies of the locks and the folder clean up
        // nothing the parent still uses.
        if (child == 0) _exit(FolderLock(dir.str()).status() == FolderLock::Status::InUse ? 0 : 1);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock too";
        EXPECT_EQ(second.TryAgain(), FolderLock::Status::InUse);
    }
    EXPECT_EQ(FolderLock(dir.str()).status(), FolderLock::Status::Held) << "released with its holder";
}

// Programs that start at the same moment: never two holders.
TEST(FolderLock, OfManyTakingItAtOnceAtMostOneHoldsIt) {
    RL_SKIP_UNLESS(FileLock);
    TempDir dir;
    // Nothing is written to this pipe. A read on it returns once every copy of the write end is
    // closed, so each child closes its own copy first and the parent closes the last one after the
    // final fork.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            ::close(go[1]);
            char c;
            (void)!::read(go[0], &c, 1);  // all start when the pipe closes
            FolderLock lock(dir.str());
            ::usleep(300000);  // still holding while the others try
            _exit(lock.status() == FolderLock::Status::Held ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    int holders = 0;
    for (const pid_t c : children) {
        int status = 0;
        ASSERT_EQ(waitpid(c, &status, 0), c);
        ASSERT_TRUE(WIFEXITED(status));
        holders += WEXITSTATUS(status) == 0;
    }
    // No holder at all also passes: the rule tested is exclusion, not that somebody wins.
    EXPECT_LE(holders, 1);
}

TEST(FolderLock, APlantedLinkOrFifoIsNotALockFile) {
    TempDir dir, outside;
    const std::string victim = outside.Write("victim", "keep");
    fs::create_symlink(victim, dir.str() + "/" + FolderLock::kFileName);
    EXPECT_EQ(FolderLock(dir.str()).status(), FolderLock::Status::Failed);
    EXPECT_EQ(ReadText(victim), "keep");
    EXPECT_EQ(FolderLock(dir.str() + "/none").status(), FolderLock::Status::Failed);
    RL_SKIP_UNLESS(Fifo);
    // A fresh folder is needed because the first one already has a link at the lock's name.
    TempDir other;
    ASSERT_EQ(::mkfifo((other.str() + "/" + FolderLock::kFileName).c_str(), 0644), 0);
    EXPECT_EQ(FolderLock(other.str()).status(), FolderLock::Status::Failed);
}

}  // namespace
