// The save file on disk: where it goes, atomic replacement, failed writes, and unreadable files kept.
#include "game/data/SaveLoad.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"

namespace {

using namespace savetest;
using game::LoadStatus;
using game::SaveLoad;
using game::UserDataCodec;
using Bytes = std::vector<std::uint8_t>;

class SaveLoadTest : public testing::Test {
protected:
    std::string dataFile() const { return dir.file("data.dat"); }
    std::string asideFile() const { return dir.file("data.dat.unreadable"); }
    std::string tempFile() const { return dir.file("data.dat.tmp"); }

    bool HasLine(spdlog::level::level_enum level, const std::string& text) const {
        for (const auto& line : log.Lines(level)) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    TempDir dir;
    LogCatcher log;
};

TEST_F(SaveLoadTest, NoFileMeansNoRecordAndNothingIsCreated) {
    const auto r = SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, LoadStatus::Missing);
    EXPECT_FALSE(r.data.has_value());
    EXPECT_FALSE(Exists(asideFile()));
    EXPECT_TRUE(log.Lines(spdlog::level::warn).empty());
}

TEST_F(SaveLoadTest, SavedRecordLoadsBackFromDataDirSlashDataDat) {
    const UserData played = PlayedRecord();
    ASSERT_TRUE(SaveLoad::Save(played, dir.path()));
    EXPECT_EQ(SaveLoad::PathFor(dir.path()), dataFile());
    EXPECT_EQ(ReadBytes(dataFile()), UserDataCodec::Encode(played));
    EXPECT_FALSE(Exists(tempFile()));

    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, played);
}

TEST_F(SaveLoadTest, ASmallerRecordReplacesALargerOneWhole) {
    ASSERT_TRUE(SaveLoad::Save(LongStringsRecord(), dir.path()));
    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, FreshRecord());
}

// What a crash between writing the temporary file and renaming it leaves behind.
TEST_F(SaveLoadTest, AHalfWrittenTemporaryFileNeitherHidesNorBlocksTheRecord) {
    ASSERT_TRUE(SaveLoad::Save(PlayedRecord(), dir.path()));
    Bytes partial = UserDataCodec::Encode(FreshRecord());
    partial.resize(partial.size() / 2);
    WriteBytes(tempFile(), partial);

    auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, PlayedRecord());

    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    EXPECT_FALSE(Exists(tempFile()));
    r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, FreshRecord());
}

// A file size limit makes write() fail part-way, as a full disk does. Writing in place would have
// left a cut-short data.dat; the previous record must survive untouched.
TEST_F(SaveLoadTest, AWriteThatFailsPartWayLeavesThePreviousFileUntouched) {
    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    const Bytes before = ReadBytes(dataFile());

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveLoad::Save(LongStringsRecord(), dir.path());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(dataFile()), before);
    EXPECT_FALSE(Exists(tempFile()));
    EXPECT_TRUE(HasLine(spdlog::level::err, "save: could not write"));
}

// A game killed at any moment while saving: whatever instant the kill lands on, the file holds one
// whole record, the previous or the new one.
TEST_F(SaveLoadTest, AGameKilledWhileSavingLeavesAWholeRecord) {
    const UserData a = LongStringsRecord();
    UserData b = PlayedRecord();
    b.goalAchieved.assign(2000, std::string(40, 'g'));
    ASSERT_TRUE(SaveLoad::Save(a, dir.path()));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) SaveLoad::Save(i % 2 ? a : b, dir.path());
        }
        usleep(3000 + 1700 * round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const auto r = SaveLoad::Load(dir.path());
        ASSERT_EQ(r.status, LoadStatus::Ok) << "round " << round << ": " << r.error;
        EXPECT_TRUE(*r.data == a || *r.data == b) << "round " << round;
    }
}

struct UnwritableDir {
    const char* name;
    std::function<std::string(const TempDir&)> prepare;  // returns the data dir to save into
    const char* logHas;
};

TEST_F(SaveLoadTest, SavingWhereNoFileCanBeWrittenFailsLoudly) {
    const UnwritableDir cases[] = {
        {"missingDir", [](const TempDir& d) { return d.file("nowhere"); }, "could not write"},
        {"dirIsAFile",
         [](const TempDir& d) {
             WriteBytes(d.file("plain"), {1, 2, 3});
             return d.file("plain");
         },
         "could not write"},
        {"dataDatIsADirectory",
         [](const TempDir& d) {
             std::filesystem::create_directories(d.file("sub/data.dat/keep"));
             return d.file("sub");
         },
         "could not replace"},
    };
    for (const auto& c : cases) {
        const std::string target = c.prepare(dir);
        EXPECT_FALSE(SaveLoad::Save(FreshRecord(), target)) << c.name;
        EXPECT_TRUE(HasLine(spdlog::level::err, c.logHas)) << c.name;
        EXPECT_FALSE(Exists(target + "/data.dat.tmp")) << c.name;
    }
    EXPECT_TRUE(Exists(dir.file("sub/data.dat/keep")));
}

struct UnreadableFile {
    const char* name;
    std::function<Bytes()> bytes;
};

Bytes CutShort() {
    Bytes b = UserDataCodec::Encode(PlayedRecord());
    b.resize(b.size() - 100);
    return b;
}

const UnreadableFile kUnreadable[] = {
    {"empty", [] { return Bytes{}; }},
    {"cutShort", CutShort},
    {"garbage", [] { return Bytes{'{', '"', 'l', 'e', 'v', 'e', 'l', '"', ':', '3', '}'}; }},
    {"foreignRoot", [] { return BuildStream(PlayedRecord(), {.rootClass = "SomethingElse"}); }},
    {"extraMember", [] { return BuildStream(PlayedRecord(), {.extraMember = true}); }},
};

class UnreadableSaveFile : public SaveLoadTest, public testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableSaveFile, IsKeptAsideBeforeAFreshRecordReplacesIt) {
    const Bytes old = GetParam().bytes();
    WriteBytes(dataFile(), old);

    const auto r = SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_FALSE(r.data.has_value());
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(HasLine(spdlog::level::warn, "save: " + dataFile() + " holds no readable record"));
    EXPECT_TRUE(HasLine(spdlog::level::warn, "data.dat.unreadable"));

    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    EXPECT_EQ(ReadBytes(asideFile()), old);
    const auto again = SaveLoad::Load(dir.path());
    ASSERT_EQ(again.status, LoadStatus::Ok);
    EXPECT_EQ(*again.data, FreshRecord());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSaveFile, testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, TheNewestUnreadableFileIsTheOneKept) {
    WriteBytes(dataFile(), {1, 2, 3});
    EXPECT_EQ(SaveLoad::Load(dir.path()).status, LoadStatus::Unreadable);
    WriteBytes(dataFile(), {4, 5});
    EXPECT_EQ(SaveLoad::Load(dir.path()).status, LoadStatus::Unreadable);
    EXPECT_EQ(ReadBytes(asideFile()), (Bytes{4, 5}));
}

TEST_F(SaveLoadTest, AFileTooLargeForARecordIsKeptAsideUnread) {
    {
        std::ofstream big(dataFile(), std::ios::binary);
        big.seekp(17 << 20);
        big.put('x');
    }
    const auto r = SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    EXPECT_EQ(std::filesystem::file_size(asideFile()), (17u << 20) + 1);
}

TEST_F(SaveLoadTest, ADirectoryInPlaceOfTheFileIsMovedAsideToo) {
    std::filesystem::create_directories(dir.file("data.dat/inner"));
    const auto r = SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_TRUE(Exists(dir.file("data.dat.unreadable/inner")));
    EXPECT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
}

}  // namespace
