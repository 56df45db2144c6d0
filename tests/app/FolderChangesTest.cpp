// The folder watch between looks: a quiet folder, and changes to files other than content files, are
// no change; a content file written, a folder made with one inside, and the folder moved away and back
// are. Where the system has no file notifications every look is a change.
#include "app/FolderChanges.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FolderChanges, OnlyContentFilesAndTheFolderItselfCount) {
#if !defined(__linux__)
    GTEST_SKIP() << "no file notifications here: every look is a change";
#endif
    testing_support::TempDir dir;
    dir.Write("Levels/a.json", "{}");
    fs::create_directories(dir.path() / "notes");
    app::FolderChanges changes(dir.str());
    EXPECT_FALSE(changes.Changed());
    for (int i = 0; i < 200; ++i) dir.Write("notes/n" + std::to_string(i) + ".txt", "x");
    dir.Write("Levels/a.json.swp", "x");
    EXPECT_FALSE(changes.Changed()) << "unrelated files counted";

    std::ofstream(dir.path() / "Levels/a.json", std::ios::app) << " ";
    EXPECT_TRUE(changes.Changed());
    EXPECT_FALSE(changes.Changed()) << "a change counts once";

    fs::create_directories(dir.path() / "New/Deeper");
    EXPECT_TRUE(changes.Changed());
    dir.Write("New/Deeper/b.json", "{}");
    EXPECT_TRUE(changes.Changed()) << "a file in a new folder went unseen";

    const fs::path away = dir.str() + "-away";
    fs::rename(dir.path(), away);
    EXPECT_TRUE(changes.Changed());
    EXPECT_TRUE(changes.Changed()) << "a folder that is gone may come back at any look";
    fs::rename(away, dir.path());
    EXPECT_TRUE(changes.Changed());
    EXPECT_FALSE(changes.Changed());
    dir.Write("Levels/c.json", "{}");
    EXPECT_TRUE(changes.Changed()) << "the folder put back is not watched";
}

}  // namespace
