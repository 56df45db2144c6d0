// The save file against the .NET serializer itself (Mono): its reader reads our files, our reader reads
// its files, and for lists without spare capacity both write the very same bytes. The C# peer is
// compiled at test time into the build directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using namespace savetest;
using game::LoadStatus;
using game::SaveLoad;

// Output goes to a single place: with `out`, stderr is folded into stdout so a failure message can
// quote both; without it, both are discarded. The result is the shell's exit code, or -1 when the
// pipe could not be opened or the shell did not exit normally, so comparing with 0 covers each
// failure.
int RunShell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + (out ? " 2>&1" : " >/dev/null 2>&1")).c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n = 0;
    // Reads to end of file even when `out` is null, so the child has finished writing before
    // pclose waits for it.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        if (out) out->append(buf, n);
    }
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Have(const char* tool) {
    // `command -v` is a shell builtin that exits with 0 when the tool is on the PATH, so nothing
    // is actually run.
    return RunShell(std::string("command -v ") + tool) == 0;
}

// Builds the peer once per binary, atomically, so test processes running side by side share it. The
// output file name makes the assembly "rangeline", the library name our writer puts in the file.
std::string BuildPeer(std::string& why) {
    const std::string source = RL_TEST_DIR "/game/data/peer/UserDataPeer.cs";
    const std::string dir = RL_BINARY_DIR "/peer";
    const std::string exe = dir + "/rangeline.exe";
    std::filesystem::create_directories(dir);
    std::error_code ec;
    // An executable at least as new as its source is reused. The error_code overloads return the
    // earliest time instead of throwing, so a source whose time can't be read also keeps the
    // existing build.
    if (std::filesystem::exists(exe) &&
        std::filesystem::last_write_time(exe, ec) >= std::filesystem::last_write_time(source, ec))
        return exe;
    // The process id keeps compilers running side by side from writing into the same directory.
    const std::string scratch = dir + "/build-" + std::to_string(getpid());
    std::filesystem::create_directories(scratch);
    std::string log;
    if (RunShell("mcs -nologo -out:" + scratch + "/rangeline.exe " + source, &log) != 0) {
        // An empty path means "not built"; SetUp tests for it and reports `why`.
        why = "mcs could not compile " + source + ":\n" + log;
        return {};
    }
    // Scratch lies under `dir`, so this is a rename within one directory tree: another process
    // finds either no file, the former one or the complete new one, not a half-written executable.
    std::filesystem::rename(scratch + "/rangeline.exe", exe);
    std::filesystem::remove_all(scratch);
    return exe;
}

// ---- the peer's text form of a record (see UserDataPeer.cs) ----

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    // The leading x keeps an empty string a visible token; without it `>>` would skip to the next
    // item and shift the rest of the list. "Az" becomes x417a, and "" becomes x.
    std::string out = "x";
    // The bytes must be unsigned: a UTF-8 byte above 0x7f held in a signed char would give a
    // negative index into `digits`.
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& h) {
    std::string out;
    // Starts past the x and takes whole pairs only: for x417a, i is 1 and then 3, giving 0x41 and
    // 0x7a; for x alone the loop doesn't run. stoi throws if a pair doesn't start with a hex
    // digit.
    for (std::size_t i = 1; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// Writes one line of name, count and items, such as "keys 2 5 7" for a list called keys. The count
// comes first so ReadList knows how many tokens to take.
template <class T>
void List(std::ostringstream& o, const char* name, const std::vector<T>& items) {
    o << name << ' ' << items.size();
    for (const T& v : items) {
        if constexpr (std::is_same_v<T, std::string>)
            o << ' ' << Hex(v);
        else
            o << ' ' << v;
    }
    o << '\n';
}

// One field per line, name first. Booleans come out as 0 or 1, the form `>>` reads back by
// default, and the time takes two numbers, ticks and then kind.
std::string ToText(const UserData& d) {
    std::ostringstream o;
    o << "level " << d.level << "\nmoney " << d.money << "\ngunID " << d.gunID << "\ntargetID " << d.targetID
      << "\nhighScore " << d.highScore << '\n';
    List(o, "unlockedGunIDs", d.unlockedGunIDs);
    List(o, "unlockedTargetIDs", d.unlockedTargetIDs);
    o << "keys " << d.keys << "\nmusic " << d.music << "\nsfx " << d.sfx << "\nvibrate " << d.vibrate
      << "\nrated " << d.rated << '\n';
    List(o, "goalAchieved", d.goalAchieved);
    List(o, "rewardClaimed", d.rewardClaimed);
    List(o, "targetDestroyByGunIDs", d.targetDestroyByGunIDs);
    o << "gemHit " << d.gemHit << "\ndayPlayed " << d.dayPlayed << "\nlastOpenTime " << d.lastOpenTime.ticks
      << ' ' << static_cast<int>(d.lastOpenTime.kind) << '\n';
    return o.str();
}

// Inverse of List once the name has been consumed. A missing count leaves n at 0 and yields an
// empty list.
template <class T>
std::vector<T> ReadList(std::istringstream& in) {
    std::size_t n = 0;
    in >> n;
    std::vector<T> items(n);
    for (T& v : items) {
        // Has to be `if constexpr`, since the string branch would not compile for an integer T.
        if constexpr (std::is_same_v<T, std::string>) {
            std::string h;
            in >> h;
            v = Unhex(h);
        } else {
            in >> v;
        }
    }
    return items;
}

// Fields are matched by name, so line order is free, unknown names are ignored and an absent line
// leaves the default value. Each line gets its own stream, so a short line can't swallow tokens
// from the next or leave a failed state behind.
UserData FromText(const std::string& text) {
    UserData d;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string name;
        in >> name;
        int kind = 0;
        if (name == "level") in >> d.level;
        if (name == "money") in >> d.money;
        if (name == "gunID") in >> d.gunID;
        if (name == "targetID") in >> d.targetID;
        if (name == "highScore") in >> d.highScore;
        if (name == "unlockedGunIDs") d.unlockedGunIDs = ReadList<std::int32_t>(in);
        if (name == "unlockedTargetIDs") d.unlockedTargetIDs = ReadList<std::int32_t>(in);
        if (name == "keys") in >> d.keys;
        if (name == "music") in >> d.music;
        if (name == "sfx") in >> d.sfx;
        if (name == "vibrate") in >> d.vibrate;
        if (name == "rated") in >> d.rated;
        if (name == "goalAchieved") d.goalAchieved = ReadList<std::string>(in);
        if (name == "rewardClaimed") d.rewardClaimed = ReadList<std::string>(in);
        if (name == "targetDestroyByGunIDs") d.targetDestroyByGunIDs = ReadList<std::int32_t>(in);
        if (name == "gemHit") in >> d.gemHit;
        if (name == "dayPlayed") in >> d.dayPlayed;
        if (name == "lastOpenTime") {
            in >> d.lastOpenTime.ticks >> kind;
            d.lastOpenTime.kind = static_cast<platform::DateTimeKind>(kind);
        }
    }
    return d;
}

// Uses EXPECT throughout so one run shows every differing field. A new UserData member needs a
// line here as well as in ToText and FromText, or the peer tests won't compare it.
void ExpectSameRecord(const UserData& got, const UserData& want) {
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.money, want.money);
    EXPECT_EQ(got.gunID, want.gunID);
    EXPECT_EQ(got.targetID, want.targetID);
    EXPECT_EQ(got.highScore, want.highScore);
    EXPECT_EQ(got.unlockedGunIDs, want.unlockedGunIDs);
    EXPECT_EQ(got.unlockedTargetIDs, want.unlockedTargetIDs);
    EXPECT_EQ(got.keys, want.keys);
    EXPECT_EQ(got.music, want.music);
    EXPECT_EQ(got.sfx, want.sfx);
    EXPECT_EQ(got.vibrate, want.vibrate);
    EXPECT_EQ(got.rated, want.rated);
    EXPECT_EQ(got.goalAchieved, want.goalAchieved);
    EXPECT_EQ(got.rewardClaimed, want.rewardClaimed);
    EXPECT_EQ(got.targetDestroyByGunIDs, want.targetDestroyByGunIDs);
    EXPECT_EQ(got.gemHit, want.gemHit);
    EXPECT_EQ(got.dayPlayed, want.dayPlayed);
    EXPECT_EQ(got.lastOpenTime.ticks, want.lastOpenTime.ticks);
    EXPECT_EQ(got.lastOpenTime.kind, want.lastOpenTime.kind);
}

class PeerTest : public testing::Test {
protected:
    // Skipping or failing is left to SetUp; this only records the outcome in the statics. It runs
    // again for the parameterised suite, where BuildPeer normally finds the executable up to date.
    static void SetUpTestSuite() {
        if (!Have("mcs") || !Have("mono")) {
            missing_ =
                "mcs and mono are needed for the save-file peer test (scripts/deps --test installs them)";
            return;
        }
        exe_ = BuildPeer(missing_);
    }

    void SetUp() override {
        RL_SKIP_UNLESS(Mono);
        if (!exe_.empty()) return;
        // Lacking a peer is a failure by default, so these tests can't drop out unnoticed; only
        // the exact value 1 turns it into a skip.
        const char* allow = std::getenv("RL_ALLOW_NO_MONO");
        if (allow != nullptr && std::string(allow) == "1") GTEST_SKIP() << missing_;
        FAIL() << missing_ << "; set RL_ALLOW_NO_MONO=1 to skip on a machine without Mono";
    }

    // The peer writes `d` into data.dat with the given options; true when it succeeded.
    bool PeerWrites(const UserData& d, const std::string& options) {
        const std::string in = dir.file("record.txt");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before mono opens it.
        std::ofstream(in) << ToText(d);
        std::string out;
        const int rc =
            RunShell("mono " + exe_ + " write " + in + " " + dir.file("data.dat") + " " + options, &out);
        EXPECT_EQ(rc, 0) << out;
        return rc == 0;
    }

    // The peer's reading of data.dat, or nothing when it refused the file.
    std::optional<UserData> PeerReads() {
        std::string out;
        const int rc = RunShell("mono " + exe_ + " read " + dir.file("data.dat") + " 2>/dev/null", &out);
        // ASSERT macros need a void function, so the failure is recorded here and the empty result
        // lets the caller stop.
        EXPECT_EQ(rc, 0) << out;
        if (rc != 0) return std::nullopt;
        return FromText(out);
    }

    // Either this holds a path or `missing_` holds the reason there is none.
    static inline std::string exe_;
    static inline std::string missing_;
    TempDir dir;
};

struct PeerCase {
    const char* name;
    UserData (*make)();
    const char* options;  // how the peer builds its lists
};

UserData PlayedRecordWithDuplicateGoal() {
    UserData d = PlayedRecord();
    // Makes an equal pair, and so something to share, only while PlayedRecord already holds this
    // goal.
    d.goalAchieved.push_back("Score_1000");
    return d;
}

// A null run of up to 255 has a one-byte count in the format, so 300 spare slots need the wider
// record, while a single spare slot is a plain null. Options affect only the direction in which
// the peer writes.
const PeerCase kPeerCases[] = {
    {"fresh", FreshRecord, ""},
    {"played", PlayedRecord, ""},
    {"emptyLists", EmptyListsRecord, ""},
    {"longStrings", LongStringsRecord, ""},
    {"nonAscii", NonAsciiRecord, ""},
    {"playedSharedStrings", PlayedRecordWithDuplicateGoal, "--share-strings"},
    {"playedLongNullRuns", PlayedRecord, "--spare 300 --stale"},
    {"nonAsciiOneSpareSlot", NonAsciiRecord, "--spare 1 --stale"},
    {"emptyListsWithCapacity", EmptyListsRecord, "--spare 6"},
};

class PeerRoundTrip : public PeerTest, public testing::WithParamInterface<PeerCase> {};

// The peer's answer comes back through FromText, while the opposite test uses ToText, so a mistake
// in one can't be cancelled out by the other.
TEST_P(PeerRoundTrip, DotNetReadsWhatWeWrite) {
    const UserData want = GetParam().make();
    ASSERT_TRUE(SaveLoad::Save(want, dir.path()));
    const auto got = PeerReads();
    ASSERT_TRUE(got.has_value());
    ExpectSameRecord(*got, want);
}

TEST_P(PeerRoundTrip, WeReadWhatDotNetWrites) {
    const UserData want = GetParam().make();
    ASSERT_TRUE(PeerWrites(want, GetParam().options));
    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    ExpectSameRecord(*r.data, want);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Records, PeerRoundTrip, testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lists built with exactly their items and equal strings shared: the layout our writer produces.
TEST_F(PeerTest, ForListsWithoutSpareCapacityWeWriteTheSameBytesAsDotNet) {
    for (const auto make : {FreshRecord, PlayedRecordWithDuplicateGoal, EmptyListsRecord, NonAsciiRecord}) {
        const UserData d = make();
        // A .NET list grown by Add usually has room to spare, for instance capacity 8 for 5 items,
        // and its whole array is written; byte equality needs the exact capacity.
        ASSERT_TRUE(PeerWrites(d, "--exact --share-strings"));
        EXPECT_EQ(ReadBytes(dir.file("data.dat")), game::UserDataCodec::Encode(d)) << ToText(d);
    }
}

// Streams the .NET reader takes though no writer of ours makes them: .NET reads each, so do we, and
// what we write back is again a record .NET reads as the same progress.
TEST_F(PeerTest, WhatDotNetAcceptsWeReadAndWriteBackForIt) {
    for (const LaxStream& c : LaxStreams()) {
        SCOPED_TRACE(c.name);
        UserData want = PlayedRecord();
        c.expect(want);
        // Built from the unedited record: the shape alone introduces the oddity, and `want` holds
        // what should be left after reading.
        const auto bytes = BuildStream(PlayedRecord(), c.shape);
        std::ofstream(dir.file("data.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string out;
        // Must come before the Save below, which replaces this file with our own encoding.
        ASSERT_EQ(RunShell("mono " + exe_ + " check " + dir.file("data.dat"), &out), 0) << out;
        const auto r = SaveLoad::Load(dir.path());
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
        ExpectSameRecord(*r.data, want);
        ASSERT_TRUE(SaveLoad::Save(*r.data, dir.path()));
        const auto back = PeerReads();
        ASSERT_TRUE(back.has_value());
        ExpectSameRecord(*back, want);
    }
}

// The peer's own new record, as its class's field initialisers make it.
TEST_F(PeerTest, ANewDotNetRecordReadsAsANewRecord) {
    std::string out;
    ASSERT_EQ(RunShell("mono " + exe_ + " fresh " + dir.file("data.dat"), &out), 0) << out;
    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.error;
    EXPECT_EQ(r.data->lastOpenTime.kind, platform::DateTimeKind::Local);
    // The peer chooses its own time, so the expected record borrows the loaded one; that makes the
    // time comparison trivial, hence the separate check of its kind.
    ExpectSameRecord(*r.data, UserData::Fresh(r.data->lastOpenTime));
}

}  // namespace
