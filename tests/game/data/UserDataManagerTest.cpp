// The progress store inside a headless engine: creation (load or create, copy in, days-played check),
// the value rules, and that only SaveData and a counted day write the file.
#include "game/data/UserDataManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataCodec.hpp"
#include "game/flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/content/Binding.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/files/FileWrite.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"
#include "tests/support/ListOf.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

using namespace savetest;
using game::SaveLoad;
using game::UserDataManager;

// The fixed present of these tests. Stored times are set relative to it, so the result does not
// depend on the day the tests run.
const DateTime kNow = DateTime::Local(2024, 6, 15, 12, 0, 0);

// Each test gets its own folder and can start the game over it several times. The folder outlives
// the engines, so what one start saved is what the next one finds. The engine is declared after
// the folder and the log catcher and is therefore destroyed before them, while its writer may
// still need the folder.
class StoreTest : public testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    // A start of the application: a fresh engine over the same data directory, clock at `now`.
    UserDataManager* Start(DateTime now = kNow, bool scratchData = false) {
        // The store is a component inside the engine, so the pointer would dangle once the engine
        // is gone.
        store = nullptr;
        // The old engine has to go before the new one is made. Two engines on one folder count as
        // two games, and the second would be told that the folder is in use and would not save.
        engine.reset();
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.path(), .scratchData = scratchData});
        // Set before the store is added, because creating the store already compares the stored
        // day with the clock.
        nowTicks = now.ticks;
        // The clock reads the fixture's ticks on each call instead of copying them.
        engine->clock().Override([this] { return DateTime{nowTicks, platform::DateTimeKind::Local}; });
        scene = engine->world().CreateScene("Start");
        store = AddStore();
        return store;
    }

    UserDataManager* AddStore() {
        // Adding the component is what loads or creates the record; on return the store's values
        // can be read.
        return scene->CreateRoot("UserDataManager")->AddComponent<UserDataManager>();
    }

    // What the disk holds once the writer has caught up.
    UserData OnDisk() const {
        // Saves are written in the background. Without the wait the file could still hold the
        // record before the last one. After the engine has been taken down there is no store to
        // wait for, and the check skips it.
        if (store) store->WaitForSaves();
        auto r = SaveLoad::Load(dir.path());
        // This failure does not stop the test. The caller then gets a default record, and its own
        // comparison normally fails as well and shows what was expected.
        EXPECT_EQ(r.status, game::LoadStatus::Ok) << r.error;
        return r.data.value_or(UserData{});
    }

    // Writes the file directly, not through a store, to plant what the next start is to find. A
    // failed write is reported, but the assertion leaves only this function.
    void Put(const UserData& d) const { ASSERT_TRUE(SaveLoad::Save(d, dir.path())); }
    // The raw bytes, for tests that must show the file was not touched. They also differ where two
    // encodings would decode to the same record.
    Bytes FileBytes() const {
        if (store) store->WaitForSaves();
        return ReadBytes(dir.file("data.dat"));
    }

    TempDir dir;
    LogCatcher log;
    std::unique_ptr<platform::Engine> engine;
    platform::Scene* scene = nullptr;
    UserDataManager* store = nullptr;
    long long nowTicks = 0;
};

// Compares each getter with the field it is loaded from. The record has to obey the loading rules
// already: keys of 9, for example, would be read back as 3 and fail here.
void ExpectLiveValues(const UserDataManager& s, const UserData& d) {
    EXPECT_EQ(s.PlayerLevel(), d.level);
    EXPECT_EQ(s.Money(), d.money);
    EXPECT_EQ(s.GunID(), d.gunID);
    EXPECT_EQ(s.TargetID(), d.targetID);
    EXPECT_EQ(s.HighScore(), d.highScore);
    EXPECT_EQ(testing_support::ListOf(s.AvailableGunIDs()), d.unlockedGunIDs);
    EXPECT_EQ(testing_support::ListOf(s.AvailableTargetIDs()), d.unlockedTargetIDs);
    EXPECT_EQ(s.Keys(), d.keys);
    EXPECT_EQ(s.Music(), d.music);
    EXPECT_EQ(s.Sfx(), d.sfx);
    EXPECT_EQ(s.Vibrate(), d.vibrate);
    EXPECT_EQ(s.Rated(), d.rated);
    EXPECT_EQ(testing_support::ListOf(s.GoalAchieved()), d.goalAchieved);
    EXPECT_EQ(testing_support::ListOf(s.RewardClaimed()), d.rewardClaimed);
    EXPECT_EQ(testing_support::ListOf(s.TargetDestroyByGunIDs()), d.targetDestroyByGunIDs);
    EXPECT_EQ(s.GemHit(), d.gemHit);
    EXPECT_EQ(s.DayPlayed(), d.dayPlayed);
    EXPECT_EQ(s.LastOpenTime(), d.lastOpenTime);
}

TEST_F(StoreTest, FirstRunStartsANewPlayerAndWritesTheFileAtOnce) {
    UserDataManager* s = Start();
    ASSERT_EQ(UserDataManager::Instance(), s);
    // No save is asked for in this test. The store writes a new player's record while it is being
    // created, which is what the file check further down relies on.
    ExpectLiveValues(*s, UserData::Fresh(kNow));
    EXPECT_EQ(s->Money(), 5);
    // A new player has ten counters, one for each weapon id from 0 to 9; the counting tests depend
    // on that length.
    EXPECT_EQ(testing_support::ListOf(s->TargetDestroyByGunIDs()), std::vector<std::int32_t>(10, 0));
    EXPECT_EQ(s->LastOpenTime().kind, platform::DateTimeKind::Local);
    EXPECT_EQ(OnDisk(), UserData::Fresh(kNow));
    // The store was added in the scene "Start" but moves to the persistent one, so a change of
    // scene does not take the progress away.
    EXPECT_EQ(s->gameObject().scene(), &engine->world().persistentScene());
}

TEST_F(StoreTest, ASecondStartReadsTheRecordBackUnchanged) {
    Start();
    const Bytes first = FileBytes();
    // One hour later is too soon for another day to count. That leaves the store no reason to
    // write, and the file must keep its exact bytes.
    UserDataManager* s = Start(kNow.AddSeconds(3600));
    ExpectLiveValues(*s, UserData::Fresh(kNow));
    EXPECT_EQ(FileBytes(), first);
}

TEST_F(StoreTest, AStartedGameTakesOverEveryStoredValue) {
    UserData played = PlayedRecord();
    // A minute ago is within the day, so the check of days played changes neither the count nor
    // the time, and all the stored values can be compared as they were.
    played.lastOpenTime = kNow.AddSeconds(-60);
    Put(played);
    ExpectLiveValues(*Start(), played);
}

struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// Half a record is damaged; a whole one with another root class can be read but is not ours. Both
// get the same treatment: the old bytes move to another name and a fresh record is written in
// their place.
TEST_F(StoreTest, AnUnreadableOrForeignFileIsKeptAsideAndANewPlayerStarts) {
    std::vector<std::uint8_t> cut = game::UserDataCodec::Encode(PlayedRecord());
    cut.resize(cut.size() / 2);
    const BadFile cases[] = {{"cutShort", cut},
                             {"foreign", BuildStream(PlayedRecord(), {.rootClass = "Inventory"})}};
    for (const BadFile& c : cases) {
        WriteBytes(dir.file("data.dat"), c.bytes);
        UserDataManager* s = Start();
        ExpectLiveValues(*s, UserData::Fresh(kNow));
        EXPECT_EQ(OnDisk(), UserData::Fresh(kNow)) << c.name;
        ASSERT_FALSE(s->SetAsidePath().empty()) << c.name;
        // The path comes from the store because the name varies: in the second round the file set
        // aside in the first is still in the folder. Equal bytes show that the file was moved
        // whole.
        EXPECT_EQ(ReadBytes(s->SetAsidePath()), c.bytes) << c.name;
    }
}

// One call: the balance before, the amount added, whether the call succeeds, and the balance
// after. A refused amount must leave the balance as it was.
struct MoneyCase {
    std::int32_t balance, amount;
    bool result;
    std::int32_t after;
};

// INT32_MIN added to 5 is far below zero and is refused like -6. At the other end, INT32_MAX - 1
// plus 5 would pass the largest int by 4, and there the call succeeds with the balance held at the
// top.
TEST_F(StoreTest, UpdateMoneyRefusesOnlyWhatWouldGoBelowZero) {
    const MoneyCase cases[] = {
        {5, 0, true, 5},
        {5, -5, true, 0},
        {5, -6, false, 5},
        {5, 10, true, 15},
        {0, -1, false, 0},
        {5, INT32_MIN, false, 5},
        {INT32_MAX - 1, 5, true, INT32_MAX},  // stops at the top instead of wrapping negative
    };
    UserData d = FreshRecord();
    d.lastOpenTime = kNow;
    for (const MoneyCase& c : cases) {
        d.money = c.balance;
        // The balance comes in through the file and a new start for each case, so no case depends
        // on what the one before it left.
        Put(d);
        UserDataManager* s = Start();
        EXPECT_EQ(s->UpdateMoney(c.amount), c.result) << c.balance << " + " << c.amount;
        EXPECT_EQ(s->Money(), c.after) << c.balance << " + " << c.amount;
    }
}

TEST_F(StoreTest, HighScoreIsOnlyEverRaised) {
    UserDataManager* s = Start();
    // Pairs of the value set and the score expected after it. The steps run on one store and build
    // on each other, so 50 is tried against a standing 100.
    const std::pair<std::int32_t, std::int32_t> steps[] = {
        {100, 100}, {100, 100}, {50, 100}, {-1, 100}, {101, 101}};
    for (const auto& [set, want] : steps) {
        s->SetHighScore(set);
        EXPECT_EQ(s->HighScore(), want) << "after setting " << set;
    }
}

TEST_F(StoreTest, KeysStayWithinZeroToThree) {
    UserDataManager* s = Start();
    // 7 is cut to 3 and -2 is raised to 0. The last step leaves no keys, so the refill after the
    // loop has something to do.
    const std::pair<std::int32_t, std::int32_t> steps[] = {{7, 3}, {-2, 0}, {2, 2}, {INT32_MIN, 0}};
    for (const auto& [set, want] : steps) {
        s->SetKeys(set);
        EXPECT_EQ(s->Keys(), want) << "after setting " << set;
    }
    s->RecoverKeys();
    EXPECT_EQ(s->Keys(), 3);
}

TEST_F(StoreTest, StoredValuesPassTheirRulesOnLoading) {
    UserData d = FreshRecord();
    d.lastOpenTime = kNow;
    // Both values lie outside what the setters allow, and a file can hold them all the same. On
    // loading, 9 keys become 3 and a score of -40 becomes 0; the next save then writes the
    // corrected record.
    d.keys = 9;
    d.highScore = -40;
    Put(d);
    UserDataManager* s = Start();
    EXPECT_EQ(s->Keys(), 3);
    EXPECT_EQ(s->HighScore(), 0);
    s->SaveData();
    EXPECT_EQ(OnDisk().keys, 3);
}

struct RetentionCase {
    const char* name;
    // A negative number puts the last opening after the present, as when the clock has been set
    // back.
    std::int64_t secondsSinceLastOpen;
    bool counts;
    bool ahead = false;  // the stored day is after now: the count starts again from now
};

// Exactly 86400 seconds is still the same day and 86401 is the next. Ten days away count as one
// day more, not ten: the counter says on how many days the game was opened.
TEST_F(StoreTest, ADayIsCountedOnlyMoreThan24HoursAfterTheLastCountedOne) {
    const RetentionCase cases[] = {
        {"oneHour", 3600, false},
        {"exactly24Hours", 24 * 3600, false},
        {"24HoursAndASecond", 24 * 3600 + 1, true},
        {"tenDays", 10 * 24 * 3600, true},
        {"clockSetBack", -5 * 3600, false, true},
        {"tenYearsAhead", -10ll * 365 * 24 * 3600, false, true},
    };
    for (const RetentionCase& c : cases) {
        UserData d = PlayedRecord();
        // Subtracting a negative number of seconds gives a time after kNow, which makes the two
        // cases of a clock that is behind.
        d.lastOpenTime = kNow.AddSeconds(-c.secondsSinceLastOpen);
        Put(d);
        const auto before = FileBytes();
        UserDataManager* s = Start();
        EXPECT_EQ(s->DayPlayed(), d.dayPlayed + (c.counts ? 1 : 0)) << c.name;
        // The stored time moves to now both when a day counts and when it lay ahead. Otherwise it
        // stays, so several short visits add up to the 24 hours instead of starting them over each
        // time.
        EXPECT_EQ(s->LastOpenTime(), c.counts || c.ahead ? kNow : d.lastOpenTime) << c.name;
        if (c.counts || c.ahead) {
            UserData want = d;
            want.dayPlayed += c.counts ? 1 : 0;
            want.lastOpenTime = kNow;
            EXPECT_EQ(OnDisk(), want) << c.name;
        } else {
            // When nothing changed, nothing is written: the file keeps its bytes.
            EXPECT_EQ(FileBytes(), before) << c.name;
        }
    }
}

// A save dated years ahead used to freeze the count until the clock got there.
TEST_F(StoreTest, AfterASaveDatedInTheFutureTheNextDayIsCountedFromNow) {
    UserData d = PlayedRecord();
    d.lastOpenTime = kNow.AddSeconds(10ll * 365 * 24 * 3600);
    Put(d);
    // The first start replaces the future date with the present without counting. The second comes
    // 25 hours after that new date and counts one day. It sees the date only because the first
    // start wrote it to the file.
    EXPECT_EQ(Start()->DayPlayed(), d.dayPlayed);
    EXPECT_EQ(Start(kNow.AddSeconds(25 * 3600))->DayPlayed(), d.dayPlayed + 1);
    EXPECT_EQ(OnDisk().dayPlayed, d.dayPlayed + 1);
}

TEST_F(StoreTest, DestroyedTargetsCountForTheEquippedWeaponOnly) {
    UserDataManager* s = Start();
    s->UpdateGunID(3);
    for (int i = 0; i < 3; ++i) s->IncreaseTargetHit();
    std::vector<std::int32_t> want(10, 0);
    // Weapon 3 was equipped before the three hits, so they all land in counter 3 and the others
    // stay at zero.
    want[3] = 3;
    EXPECT_EQ(testing_support::ListOf(s->TargetDestroyByGunIDs()), want);

    // Ids without a counter are ignored rather than written past the list.
    for (const std::int32_t id : {10, -1, 1000}) {
        s->UpdateGunID(id);
        s->IncreaseTargetHit();
    }
    EXPECT_EQ(testing_support::ListOf(s->TargetDestroyByGunIDs()), want);
}

TEST_F(StoreTest, AShortCounterListFromAnotherWriterGetsACounterForEveryWeapon) {
    UserData d = PlayedRecord();
    d.lastOpenTime = kNow;
    // Two counters where the game uses ten, with weapon 7 equipped. The list is filled up with
    // zeros and keeps its first two values; a hit then finds counter 7 and raises it from 0 to 1.
    d.targetDestroyByGunIDs = {4, 5};
    d.gunID = 7;
    Put(d);
    UserDataManager* s = Start();
    s->IncreaseTargetHit();
    EXPECT_EQ(testing_support::ListOf(s->TargetDestroyByGunIDs()),
              (std::vector<std::int32_t>{4, 5, 0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(StoreTest, ASecondStoreDestroysItselfAndTheFirstStays) {
    UserDataManager* first = Start();
    // Left unsaved on purpose. Memory now holds 105 and the file 5, so a second store that loaded
    // the file into the shared progress, or saved it, would show.
    first->UpdateMoney(100);
    const auto bytes = FileBytes();
    platform::GameObject* other = scene->CreateRoot("Another");
    other->AddComponent<UserDataManager>();
    // The second store is looked at only after the engine has run a step. By then the component is
    // gone, while the object that carried it is still there.
    engine->Step(0.016f);
    EXPECT_EQ(UserDataManager::Instance(), first);
    EXPECT_EQ(other->componentCount(), 0u);
    EXPECT_EQ(first->Money(), 105);
    EXPECT_EQ(FileBytes(), bytes);
}

// A record taken over whole (tests, tools) passes the rules of loading and writes nothing by itself.
TEST_F(StoreTest, ARestoredRecordPassesTheLoadingRulesAndWritesNothing) {
    UserDataManager* s = Start();
    const auto bytes = FileBytes();
    // Record() is copied into a local here, so the edits below reach the store only through
    // Restore.
    game::UserData record = s->Record();
    record.keys = 9;
    record.targetDestroyByGunIDs = {4, 5};
    record.rewardClaimed = {"Gem_50"};
    record.gemHit = 12;
    // Goes through the same rules as a load: 9 keys become 3 and two counters become ten. The file
    // is compared at the end because taking over a record must not count as a save.
    s->Restore(record);
    EXPECT_EQ(s->Keys(), 3);
    EXPECT_EQ(testing_support::ListOf(s->TargetDestroyByGunIDs()),
              (std::vector<std::int32_t>{4, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(testing_support::ListOf(s->RewardClaimed()), std::vector<std::string>{"Gem_50"});
    EXPECT_EQ(s->GemHit(), 12);
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(StoreTest, OnlySaveDataWritesTheChanges) {
    UserDataManager* s = Start();
    const auto bytes = FileBytes();
    // From here on each call changes one thing in memory. The order matters in one place: weapon 2
    // is equipped before the target is hit, so the hit belongs to counter 2.
    s->LevelUp();
    s->UpdateMoney(20);
    s->UpdateGunID(2);
    s->UpdateTargetID(4);
    s->SetSfx(false);
    s->RecoverKeys();
    s->IncreaseTargetHit();
    s->SetHighScore(77);
    s->IncreaseGemHit();
    s->AddAvailableGunID(2);
    s->AddGoalAchieved("Level_2");
    EXPECT_EQ(FileBytes(), bytes);

    s->SaveData();
    // Starts from the new player's record and repeats the changes by hand: money 5 + 20 = 25,
    // level 1 + 1 = 2, weapon 2 added to the weapon 1 a new player owns. Comparing whole records
    // also shows that nothing else changed.
    UserData want = UserData::Fresh(kNow);
    want.level = 2;
    want.money = 25;
    want.gunID = 2;
    want.targetID = 4;
    want.sfx = false;
    want.keys = 3;
    want.targetDestroyByGunIDs[2] = 1;
    want.highScore = 77;
    want.gemHit = 1;
    want.unlockedGunIDs = {1, 2};
    want.goalAchieved = {"Level_2"};
    EXPECT_EQ(OnDisk(), want);
    EXPECT_EQ(s->Record(), want);
}

// Settings controls bind to these two by name; like the direct calls they write nothing.
TEST_F(StoreTest, SceneBindingsReachSetSfxAndRecoverKeys) {
    UserDataManager* s = Start();
    // With no keys left, the bound refill has a visible effect.
    s->SetKeys(0);
    const auto bytes = FileBytes();
    struct Call {
        const char* text;
        bool sfx;
        int keys;
    };
    // The calls run in order on one store, so each row gives the state after all calls so far. The
    // keys stay at 3 in the last row because that call touches the sound only.
    const Call calls[] = {{"UserDataManager.SetSfx(false)", false, 0},
                          {"UserDataManager.RecoverKeys", false, 3},
                          {"UserDataManager.SetSfx(true)", true, 3}};
    for (const Call& c : calls) {
        std::string error;
        // Finds the component and the method from the text and, if it cannot, leaves the reason in
        // `error`. Resolving runs nothing; the call is made two lines further down.
        const platform::BoundCall call = platform::ResolveCall(s->gameObject(), c.text, &error);
        ASSERT_TRUE(call) << c.text << ": " << error;
        EXPECT_TRUE(call()) << c.text;
        EXPECT_EQ(s->Sfx(), c.sfx) << c.text;
        EXPECT_EQ(s->Keys(), c.keys) << c.text;
    }
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(StoreTest, AppendedListEntriesAreInTheRecordAtOnce) {
    UserDataManager* s = Start();
    // The record is read straight after the additions, before a save. A list that was merged into
    // the record only on saving would fail here.
    s->AddAvailableTargetID(5);
    s->AddRewardClaimed("Gem_50");
    EXPECT_EQ(s->Record().unlockedTargetIDs, (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(s->Record().rewardClaimed, (std::vector<std::string>{"Gem_50"}));
    s->SaveData();
    EXPECT_EQ(OnDisk(), s->Record());
}

// A file the store cannot open may hold all the progress: the run plays from a fresh record in memory
// and never writes over it, and says so.
struct UnopenableFile {
    // `plant` puts something at the data file's path that cannot be opened as a file.
    const char* name;
    std::function<void(const std::string& dataFile)> plant;
};

TEST_F(StoreTest, AFileThatCannotBeOpenedIsNeverWrittenOverInThatRun) {
    // The second obstacle is a link to an endless device: a store that tried to read it to the end
    // would never come back. Neither obstacle can be taken for a missing file, which would start a
    // new player and write.
    const UnopenableFile cases[] = {
        {"directory", [](const std::string& f) { std::filesystem::create_directories(f + "/inner"); }},
        {"device", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }},
    };
    for (const UnopenableFile& c : cases) {
        // Clears the obstacle of the round before. A directory goes with its contents, while of a
        // link only the link itself is removed.
        std::filesystem::remove_all(dir.file("data.dat"));
        c.plant(dir.file("data.dat"));
        UserDataManager* s = Start();
        ExpectLiveValues(*s, UserData::Fresh(kNow));
        EXPECT_EQ(s->SaveTrouble(), game::SaveProblem::FileRefused) << c.name;
        s->LevelUp();
        s->SaveData();
        s->WaitForSaves();
        // This check follows links. The device behind the link is no regular file, so the answer
        // turns true only if a save has put a real file in its place.
        EXPECT_FALSE(std::filesystem::is_regular_file(dir.file("data.dat"))) << c.name << ": written over";
        EXPECT_FALSE(Exists(dir.file("data.dat.unreadable"))) << c.name << ": moved aside";
        EXPECT_TRUE(s->SetAsidePath().empty()) << c.name;
    }
}

// An unreadable file that cannot be moved aside is the only copy of the old bytes: it is not written
// over either. The folder's path leaves room for the temporary name but not for a second set-aside
// name, so the move fails (name too long) while a write would succeed.
TEST_F(StoreTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    std::string deep = dir.path();
    // The temporary name adds 20 characters: 4094, or 4095 with the closing zero, within the 4096
    // of PATH_MAX. The second set-aside name adds 22 and comes to 4097 with the zero, one too
    // many.
    const std::size_t length =
        4074;  // + "/data.dat.tmp.XXXXXX" fits PATH_MAX, + "/data.dat.unreadable.2" not
    // Each round adds 201 characters and runs only while more than 202 are lacking, so 2 to 202
    // remain for the last folder. That leaves it a name of 1 to 201 characters, never empty and
    // below the usual limit of 255 for one name.
    while (length - deep.size() > 202) {
        deep += "/" + std::string(200, 'd');
        std::filesystem::create_directory(deep);
    }
    deep += "/" + std::string(length - deep.size() - 1, 'd');
    std::filesystem::create_directory(deep);
    ASSERT_EQ(deep.size(), length);
    // Takes the first set-aside name, which would still fit, so the store has to try the second,
    // which does not.
    WriteBytes(deep + "/data.dat.unreadable", {1, 2});
    WriteBytes(deep + "/data.dat", {9, 9, 9});

    // A separate engine, because Start always uses the fixture's own folder.
    platform::Engine other(platform::EngineConfig{.headless = true, .dataDir = deep});
    auto* s =
        other.world().CreateScene("Start")->CreateRoot("UserDataManager")->AddComponent<UserDataManager>();
    EXPECT_EQ(s->SaveTrouble(), game::SaveProblem::FileRefused);
    s->LevelUp();
    s->SaveData();
    s->WaitForSaves();
    // The old bytes must survive a save that was asked for, and the file set aside earlier must
    // not be replaced to make room for them.
    EXPECT_EQ(ReadBytes(deep + "/data.dat"), (Bytes{9, 9, 9}));
    EXPECT_EQ(ReadBytes(deep + "/data.dat.unreadable"), (Bytes{1, 2}));
}

TEST_F(StoreTest, ASecondGameOnTheSameFolderIsToldItIsInUseAndSavesNothing) {
    RL_SKIP_UNLESS(FileLock);
    UserDataManager* first = Start();
    const Bytes before = FileBytes();
    // The first engine is still running and holds the folder, so here the second one is refused.
    // Start could not show this, as it takes the old engine down first.
    platform::Engine second(platform::EngineConfig{.headless = true, .dataDir = dir.path()});
    platform::Scene* other = second.world().CreateScene("Start");
    auto* intruder = other->CreateRoot("UserDataManager")->AddComponent<UserDataManager>();
    EXPECT_EQ(intruder->SaveTrouble(), game::SaveProblem::FolderInUse);
    // Being refused the folder stops only the writing: the stored record is still loaded.
    EXPECT_EQ(intruder->PlayerLevel(), 1) << "it still plays from the stored record";
    intruder->LevelUp();
    intruder->SaveData();
    intruder->WaitForSaves();
    EXPECT_EQ(FileBytes(), before);

    // The refused game must not disturb the one that holds the folder: the first store still
    // saves, and 5 + 10 gives 15.
    EXPECT_EQ(first->SaveTrouble(), game::SaveProblem::None);
    first->UpdateMoney(10);
    first->SaveData();
    EXPECT_EQ(OnDisk().money, 15);
}

// A player's folder gets every save flushed to disk (the file and its folder) unless the engine is told
// the folder is a run's own throwaway; either way the record is written whole and reads back.
TEST_F(StoreTest, OnlyAScratchFolderSkipsTheFlushesToDisk) {
    for (const bool scratch : {false, true}) {
        SCOPED_TRACE(scratch ? "scratch folder" : "player's folder");
        store = nullptr;
        engine.reset();  // its last record is written before the count starts
        // Without a file the start itself writes a new player's record. With the save below that
        // makes two writes in each round.
        std::filesystem::remove(dir.file("data.dat"));
        // The counter runs on from earlier work, so only the difference counts. It is read while
        // no engine is alive, when no writer can add to it.
        const std::uint64_t before = platform::files::DiskFlushes();
        UserDataManager* s = Start(kNow, scratch);
        s->UpdateMoney(10);
        s->SaveData();
        // Reading the disk also waits for the writer. It has to come before the counter is read
        // again, or flushes of the last save could be missed.
        EXPECT_EQ(OnDisk().money, 15);
        const std::uint64_t flushes = platform::files::DiskFlushes() - before;
        if (scratch)
            EXPECT_EQ(flushes, 0u);
        else
            EXPECT_GE(flushes, 4u) << "two saves, each its file and its folder";
    }
}

// Quitting waits for the writer: a record handed over just before the end is on disk after it.
TEST_F(StoreTest, TheLastRecordReachesTheDiskWhenTheGameEnds) {
    UserDataManager* s = Start();
    s->UpdateMoney(1000);
    s->SaveData();
    // There is no wait for the save here. Taking the engine down is what has to finish it, so the
    // file is read right after that: 5 + 1000 = 1005.
    store = nullptr;
    engine.reset();
    const auto r = SaveLoad::Load(dir.path());
    ASSERT_EQ(r.status, game::LoadStatus::Ok) << r.error;
    EXPECT_EQ(r.data->money, 1005);
}

// Every counter the game adds to stops at the largest int (the tests build with signed overflow
// trapping, so a wrap would end the run here).
struct FullCounter {
    const char* name;
    std::function<void(UserData&)> fill;
    std::function<void(UserDataManager&, game::GameManager&)> add;
    std::function<std::int32_t(const UserDataManager&, const game::GameManager&)> read;
};

TEST_F(StoreTest, CountersStopAtTheLargestValue) {
    using game::GameManager;
    const FullCounter cases[] = {
        {"gemHit", [](UserData& d) { d.gemHit = INT32_MAX; },
         [](UserDataManager&, GameManager& h) { h.GemHit(); },
         [](const UserDataManager& s, const GameManager&) { return s.GemHit(); }},
        {"gemsOfTheLevel", [](UserData&) {},
         [](UserDataManager&, GameManager& h) {
             // Set on the manager right before the gem is hit, as this count is not loaded from
             // the file.
             h.gemCollected = INT32_MAX;
             h.GemHit();
         },
         [](const UserDataManager&, const GameManager& h) { return h.gemCollected; }},
        {"gameScore", [](UserData& d) { d.level = 50; },
         [](UserDataManager&, GameManager& h) {
             // Ten below the top instead of at it: the sum has to land exactly on the largest
             // value, so adding nothing would fail, and so would turning down the whole amount.
             h.gameScore = INT32_MAX - 10;
             h.DestroyTarget();
         },
         [](const UserDataManager&, const GameManager& h) { return h.gameScore; }},
        {"targetsOfTheWeapon", [](UserData& d) { d.targetDestroyByGunIDs[1] = INT32_MAX; },
         [](UserDataManager&, GameManager& h) { h.DestroyTarget(); },
         [](const UserDataManager& s, const GameManager&) { return s.TargetDestroyByGunIDs()[1]; }},
        {"level", [](UserData& d) { d.level = INT32_MAX; },
         [](UserDataManager& s, GameManager&) { s.LevelUp(); },
         [](const UserDataManager& s, const GameManager&) { return s.PlayerLevel(); }},
        {"money", [](UserData& d) { d.money = INT32_MAX; },
         [](UserDataManager& s, GameManager&) { s.UpdateMoney(INT32_MAX); },
         [](const UserDataManager& s, const GameManager&) { return s.Money(); }},
    };
    for (const FullCounter& c : cases) {
        UserData d = FreshRecord();
        d.lastOpenTime = kNow;
        c.fill(d);
        Put(d);
        Start();
        // Added after the store, because the manager's calls pass on to it: a hit gem or a
        // destroyed target also counts in the progress.
        auto* hub = scene->CreateRoot("GameManager")->AddComponent<GameManager>();
        c.add(*store, *hub);
        EXPECT_EQ(c.read(*store, *hub), INT32_MAX) << c.name;
    }
}

TEST_F(StoreTest, TheDayCounterStopsAtTheLargestValue) {
    UserData d = FreshRecord();
    d.dayPlayed = INT32_MAX;
    // Three days ago is long enough for a day to be due, so the counter really is asked to go up
    // and has to stay at the top.
    d.lastOpenTime = kNow.AddSeconds(-3 * 24 * 3600);
    Put(d);
    EXPECT_EQ(Start()->DayPlayed(), INT32_MAX);
}

}  // namespace
