// The save file on disk: where it goes, atomic replacement, failed writes, and unreadable files kept.
#include "game/data/SaveLoad.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/FullDisk.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using namespace savetest;
using game::LoadStatus;
using game::SaveLoad;
using game::UserDataCodec;
using Bytes = std::vector<std::uint8_t>;

// Each test gets its own temporary folder and log catcher. It plants or saves a data.dat there,
// runs SaveLoad's Save or Load on the folder, then judges the result by the returned status, the
// raw bytes on disk and the caught log lines. The path helpers name the files that the checks look
// for, and the two parameterized suites below inherit them to run one test body over a table of
// bad files.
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
    // A missing file is an ordinary first start, so it must not warn as an unreadable one does.
    EXPECT_TRUE(log.Lines(spdlog::level::warn).empty());
}

TEST_F(SaveLoadTest, SavedRecordLoadsBackFromDataDirSlashDataDat) {
    const UserData played = PlayedRecord();
    ASSERT_TRUE(SaveLoad::Save(played, dir.path()));
    EXPECT_EQ(SaveLoad::PathFor(dir.path()), dataFile());
    // The file is exactly the encoder's output, with nothing added before or after it.
    EXPECT_EQ(ReadBytes(dataFile()), UserDataCodec::Encode(played));
    EXPECT_FALSE(Exists(tempFile()));

    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, played);
}

TEST_F(SaveLoadTest, ASmallerRecordReplacesALargerOneWhole) {
    // The longer record goes first, so bytes of it left past the end of the shorter one would
    // spoil the second load.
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

    // The leftover still occupies the temporary name here, so this save has to cope with it and
    // also leave the name free afterwards.
    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    EXPECT_FALSE(Exists(tempFile()));
    r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, FreshRecord());
}

// A file size limit makes write() fail part-way, as a full disk does. Writing in place would have
// left a cut-short data.dat; the previous record must survive untouched.
TEST_F(SaveLoadTest, AWriteThatFailsPartWayLeavesThePreviousFileUntouched) {
    RL_SKIP_UNLESS(FileSizeLimit);
    ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    const Bytes before = ReadBytes(dataFile());

    // Starts as true, so only a Save that really returned false passes the check below.
    bool saved = true;
    {
        // The inner block ends this object's life before the files are read back. The record has
        // to encode to more than the limit, or the save would simply succeed.
        testing_support::FullDisk full(200);
        ASSERT_TRUE(full.ok());
        saved = SaveLoad::Save(LongStringsRecord(), dir.path());
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(dataFile()), before);
    EXPECT_FALSE(Exists(tempFile()));
    EXPECT_TRUE(HasLine(spdlog::level::err, "save: could not write"));
}

// A game killed at any moment while saving: whatever instant the kill lands on, the file holds one
// whole record, the previous or the new one.
TEST_F(SaveLoadTest, AGameKilledWhileSavingLeavesAWholeRecord) {
    RL_SKIP_UNLESS(Fork);
    const UserData a = LongStringsRecord();
    UserData b = PlayedRecord();
    // 2000 strings of 40 characters put 80,000 characters into this list alone, so a write takes
    // longer to finish and a mix of the two records would match neither.
    b.goalAchieved.assign(2000, std::string(40, 'g'));
    ASSERT_TRUE(SaveLoad::Save(a, dir.path()));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot fall through into the parent's
            // checks. It begins with b (i = 0) and then alternates, so successive saves change the
            // content.
            for (int i = 0;; ++i) SaveLoad::Save(i % 2 ? a : b, dir.path());
        }
        // The wait grows with the round, from 3000 us in round 0 to 21,700 us in round 11, to
        // spread the kills over different points of a save.
        usleep(3000 + 1700 * round);
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the load, otherwise it could still be replacing the file
        // while the parent reads it.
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
             // The temporary file can be written beside this directory, but a rename cannot put a
             // file over a directory. The save therefore gets past writing and fails at the
             // replacing step, hence the different log text.
             std::filesystem::create_directories(d.file("sub/data.dat/keep"));
             return d.file("sub");
         },
         "could not replace"},
    };
    for (const auto& c : cases) {
        const std::string target = c.prepare(dir);
        EXPECT_FALSE(SaveLoad::Save(FreshRecord(), target)) << c.name;
        EXPECT_TRUE(HasLine(spdlog::level::err, c.logHas)) << c.name;
        // This matters most for dataDatIsADirectory, where a temporary file was written before the
        // failure and has to be removed again.
        EXPECT_FALSE(Exists(target + "/data.dat.tmp")) << c.name;
    }
    // A failed save must not empty the directory in its way to make room for the file.
    EXPECT_TRUE(Exists(dir.file("sub/data.dat/keep")));
}

struct UnreadableFile {
    const char* name;
    // A function rather than ready bytes, so records are encoded when a test runs and not while
    // the table is initialized.
    std::function<Bytes()> bytes;
};

Bytes CutShort() {
    Bytes b = UserDataCodec::Encode(PlayedRecord());
    // Only the tail is missing, so the beginning still decodes and the loader has to notice the
    // early end. The encoding must be longer than 100 bytes, or the subtraction would wrap round.
    b.resize(b.size() - 100);
    return b;
}

// An existing file of zero bytes counts as unreadable, not as missing. The last two entries are
// built from a full record and differ only in the root class name or one additional member, so the
// loader must reject those too.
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
    // Checked after the save has replaced data.dat, which shows that the old bytes outlive the new
    // record.
    EXPECT_EQ(ReadBytes(asideFile()), old);
    const auto again = SaveLoad::Load(dir.path());
    ASSERT_EQ(again.status, LoadStatus::Ok);
    EXPECT_EQ(*again.data, FreshRecord());
}

// The name field becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableSaveFile, testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

// Each unreadable start keeps its own copy: a second one never renames over the first.
TEST_F(SaveLoadTest, EveryDistinctUnreadableFileIsKeptOnceUnderItsOwnName) {
    const Bytes starts[] = {{1, 2, 3}, {4, 5}, {1, 2, 3}, {6}};
    // The third start repeats the first one's bytes, so it is reported under the existing first
    // copy and uses up no number. That is why {6} gets .3 and not .4.
    const std::string keptAs[] = {asideFile(), asideFile() + ".2", asideFile(), asideFile() + ".3"};
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        WriteBytes(dataFile(), starts[i]);
        const auto r = SaveLoad::Load(dir.path());
        EXPECT_EQ(r.status, LoadStatus::Unreadable) << i;
        EXPECT_EQ(r.keptAs, keptAs[i]) << i;
        EXPECT_TRUE(HasLine(spdlog::level::warn, keptAs[i])) << i;
        ASSERT_TRUE(SaveLoad::Save(FreshRecord(), dir.path()));
    }
    EXPECT_EQ(ReadBytes(asideFile()), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(asideFile() + ".2"), (Bytes{4, 5}));
    EXPECT_EQ(ReadBytes(asideFile() + ".3"), (Bytes{6}));
    EXPECT_FALSE(Exists(asideFile() + ".4")) << "the repeated bytes are stored once";
}

TEST_F(SaveLoadTest, OnlyTheTenNewestUnreadableFilesAreKept) {
    const int starts = SaveLoad::kKeptAside + 3;
    for (int i = 1; i <= starts; ++i) {
        // Start i writes i bytes of value i, so no two files are equal and none is taken for a
        // repeat. The content also tells which start a copy came from.
        WriteBytes(dataFile(), Bytes(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i)));
        ASSERT_EQ(SaveLoad::Load(dir.path()).status, LoadStatus::Unreadable);
    }
    for (int n = 1; n <= starts; ++n) {
        // With ten kept there are 13 starts: copies 1 to 3 are gone and 4 to 13 remain. Numbers
        // are not reused or shifted when old copies are removed.
        const bool kept = n > starts - SaveLoad::kKeptAside;
        const std::string copy = SaveLoad::AsidePathFor(dir.path(), n);
        EXPECT_EQ(Exists(copy), kept) << copy;
        if (kept) {
            EXPECT_EQ(ReadBytes(copy), Bytes(static_cast<std::size_t>(n), static_cast<std::uint8_t>(n)));
        }
    }
    // The comma closes the path, so a line about a numbered copy such as .2 cannot match in place
    // of the first one.
    EXPECT_TRUE(HasLine(spdlog::level::info, "removed " + asideFile() + ","));
}

TEST_F(SaveLoadTest, AFileTooLargeForARecordIsKeptAsideUnread) {
    {
        std::ofstream big(dataFile(), std::ios::binary);
        // Seeking past the end and writing one byte gives a file of 17 MiB plus 1 without writing
        // the rest. The block closes the stream, so the byte is on disk before the load.
        big.seekp(17 << 20);
        big.put('x');
    }
    const auto r = SaveLoad::Load(dir.path());
    EXPECT_EQ(r.status, LoadStatus::Unreadable);
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    EXPECT_EQ(std::filesystem::file_size(asideFile()), (17u << 20) + 1);
}

// What cannot be opened or read is no sign of a damaged record: the file stays exactly where it is and
// nothing is set aside. A FIFO or a device is refused before it is opened, so the start never hangs.
struct RefusedFile {
    const char* name;
    std::function<void(const std::string& dataFile)> plant;
    const char* why;
};

// Opening a FIFO for reading can wait forever for a writer, and /dev/zero never reaches an end.
// The device is planted as a link because creating a device node needs privileges.
const RefusedFile kRefused[] = {
    {"directory", [](const std::string& f) { std::filesystem::create_directories(f + "/inner"); },
     "directory"},
    {"fifo", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
    {"device", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); },
     "not a regular file"},
};

class RefusedSaveFile : public SaveLoadTest, public testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedSaveFile, IsLeftInPlaceAndNotSetAside) {
    RL_SKIP_UNLESS(Fork);
    GetParam().plant(dataFile());
    // A child does the loading, so a start that hangs on the file fails here instead of stalling.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the load hangs, the alarm signal ends the child after 20 seconds, and WIFEXITED is
        // then false in the parent.
        alarm(20);
        const auto r = SaveLoad::Load(dir.path());
        // Expectations that fail in the child would not reach the parent's results, so status and
        // reason are folded into the exit code. _exit also keeps the child from running the test
        // program's own shutdown.
        _exit(r.status == LoadStatus::Refused && r.error.find(GetParam().why) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with '" << GetParam().why << "'";
    // symlink_status looks at the link itself, so the device case checks that the planted link is
    // still there, not its target.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dataFile())));
    EXPECT_FALSE(Exists(asideFile()));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedSaveFile, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Too many open files: the file itself is fine, so it must be neither moved nor counted as damaged.
TEST_F(SaveLoadTest, AnOpenErrorLeavesTheFileWhereItIs) {
    ASSERT_TRUE(SaveLoad::Save(PlayedRecord(), dir.path()));
    const Bytes before = ReadBytes(dataFile());
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit few = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges.
    few.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    // Taken at once, before a later call can overwrite errno.
    const int full = errno;
    // Quiet while no descriptor is left: the sanitizer's own checks behind a log line need one.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    const auto r = SaveLoad::Load(dir.path());
    for (const int fd : held) ::close(fd);
    spdlog::set_level(level);
    setrlimit(RLIMIT_NOFILE, &old);
    // Asserted only after the descriptors, log level and limit are restored, because a failed
    // assert returns at once and would leave later tests without them. EMFILE proves that the load
    // really ran with no descriptor left.
    ASSERT_EQ(full, EMFILE);

    EXPECT_EQ(r.status, LoadStatus::Refused);
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << r.error;
    EXPECT_EQ(ReadBytes(dataFile()), before);
    EXPECT_FALSE(Exists(asideFile()));
}

// A temporary name planted as a link must not lead the write anywhere outside the folder.
TEST_F(SaveLoadTest, APlantedLinkAtTheTemporaryNameIsNeverWrittenThrough) {
    TempDir outside;
    const std::string victim = outside.file("victim");
    WriteBytes(victim, {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(victim, tempFile());
    // Ten more links, from data.dat.tmp.aaaaaa to data.dat.tmp.jjjjjj, cover temporary names that
    // carry a suffix.
    for (int i = 0; i < 10; ++i)
        std::filesystem::create_symlink(victim,
                                        tempFile() + "." + std::string(6, static_cast<char>('a' + i)));

    ASSERT_TRUE(SaveLoad::Save(PlayedRecord(), dir.path()));
    EXPECT_EQ(ReadBytes(victim), (Bytes{'k', 'e', 'e', 'p'}));
    // Checks data.dat without following links: a planted link renamed into place would still load
    // the record, but would not be a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dataFile())));
    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, PlayedRecord());
    // The planted links count as well: the save has to remove all eleven names while leaving the
    // file they point to unchanged.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("data.dat.tmp")) << e.path() << " left behind";
}

}  // namespace
