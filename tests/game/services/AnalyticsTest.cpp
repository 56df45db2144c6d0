// Analytics events as the services write them: names, parameters, order, the logger waiting for
// its dependency check, and the error line of a failed check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/ServiceTestSwitches.hpp"
#include "tests/support/JsonLines.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

using game::AnalyticsManager;
using nlohmann::json;
using testing_support::ReadJsonLines;

namespace {

// Boots the services on a headless engine and reads back the JSON lines they leave under the
// test's own data folder. Boot is no SetUp, because some tests must first plant links in that
// folder or open a log capture. The usual order is Boot, Ready, then hub events; a test that
// leaves Ready until later is asking what happens before the logger's check.
struct Analytics : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    AnalyticsManager* analytics = nullptr;
    game::GameManager* hub = nullptr;
    game::UserDataManager* store = nullptr;

    // The failure switch is set before any frame runs, because the dependency check begins with
    // the first Step and would otherwise pass unforced. The analytics component already hears the
    // hub when Boot returns, without waiting for its Start.
    void Boot(bool forceFailure = false) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        platform::ServiceTestSwitches::In(engine->world()).failDependencyCheck = forceFailure;
        auto* managers = engine->world().CreateScene("Start")->CreateRoot("Managers");
        hub = managers->AddComponent<game::GameManager>();
        store = managers->AddComponent<game::UserDataManager>();
        analytics = engine->world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    }
    // The wait after the frame matters: the tests read loggerInitialized or the event files
    // straight afterwards, and without it the check might still be running.
    void Ready() {
        engine->Step(1.0f / 60);  // Start: the dependency check begins
        analytics->WaitForLoggerCheck();
    }
    // Reads the file afresh on each call, so a list taken earlier does not show events sent since.
    // Tests that expect no events count on an empty list coming back.
    std::vector<json> File(const char* name) { return ReadJsonLines(dir.str() + "/analytics/" + name); }
    // Only climbs: a level at or below the current one changes nothing. Call it before the events
    // under test, since they carry the level the store holds when they are sent.
    void LevelUpTo(int level) {
        while (store->PlayerLevel() < level) store->LevelUp();
    }
};

TEST_F(Analytics, FirstShotsSendLevelStartToAllThreeServices) {
    Boot();
    Ready();
    LevelUpTo(7);
    hub->LevelStart();
    for (int shot = 0; shot < 3; ++shot) hub->PlayerFire();  // three shots at station 1
    const auto standard = File("standard.jsonl");
    const auto progression = File("progression.jsonl");
    const auto events = File("events.jsonl");
    // Each shot at station 1 counts as a level start, so three shots leave three lines in each
    // file, not one per level.
    ASSERT_EQ(standard.size(), 3u);
    ASSERT_EQ(progression.size(), 3u);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(standard[0]["event"], "level_start");
    EXPECT_EQ(standard[0]["level_index"], 7);
    EXPECT_EQ(progression[0]["status"], "Start");
    EXPECT_EQ(progression[0]["progression"], "Level7");
    EXPECT_EQ(events[0]["event"], "Level");
    EXPECT_EQ(events[0]["parameter"], "Start");
    EXPECT_EQ(events[0]["value"], 7);
    // A shot at station 2 is no level start.
    hub->CallNextTarget(false);
    hub->PlayerFire();
    // Read again rather than taken from `standard`, which was filled before this shot. Still
    // three: the shot at station 2 added nothing.
    EXPECT_EQ(File("standard.jsonl").size(), 3u);
}

TEST_F(Analytics, FailureUnlockAndClaim) {
    Boot();
    Ready();
    LevelUpTo(12);
    // The failure goes through the hub, while the unlock and the claim are called on the analytics
    // directly. The lines must land in the same order as the calls.
    hub->LevelFailed();
    analytics->UnlockItem("Weapon", "4");
    analytics->RewardClaimed("Score100");
    const auto standard = File("standard.jsonl");
    ASSERT_EQ(standard.size(), 3u);
    EXPECT_EQ(standard[0]["event"], "level_fail");
    EXPECT_EQ(standard[0]["level_index"], 12);
    EXPECT_EQ(standard[1]["event"], "item_acquired");
    EXPECT_EQ(standard[1]["acquisition_type"], "soft");
    EXPECT_EQ(standard[1]["transaction_context"], "normal");
    EXPECT_EQ(standard[1]["amount"], 1);
    EXPECT_EQ(standard[1]["item_id"], "4");
    EXPECT_EQ(standard[1]["item_type"], "Weapon");
    // The level is text here, though the failure above carries level_index as a number. JSON
    // values of different types never compare equal, so "12" and 12 are not interchangeable.
    EXPECT_EQ(standard[1]["level"], "12");
    // `standard` is const, and a const lookup needs the key to exist, so the event has to write
    // transaction_id as an explicit null rather than leave it out.
    EXPECT_TRUE(standard[1]["transaction_id"].is_null());
    EXPECT_EQ(standard[2]["event"], "achievement_unlocked");
    EXPECT_EQ(standard[2]["achievement_id"], "Score100");
    EXPECT_TRUE(File("progression.jsonl").empty());  // no progression event for a failure or a claim
    const auto events = File("events.jsonl");
    // The failure and the unlock make two; the claim reaches the standard file only.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "Level");
    EXPECT_EQ(events[0]["parameter"], "Failed");
    EXPECT_EQ(events[0]["value"], 12);
    EXPECT_EQ(events[1]["event"], "Unlock");
    EXPECT_EQ(events[1]["parameter"], "Weapon");
    // The value is the item's id as text, whereas the "Level" events carry a number in the same
    // field.
    EXPECT_EQ(events[1]["value"], "4");
}

// The shops and the achievements only raise the hub's events; analytics hears what was bought or claimed
// from them.
TEST_F(Analytics, PurchasesAndClaimsAreHeardOnTheHub) {
    Boot();
    Ready();
    LevelUpTo(5);
    // The kind becomes the item type by name and the id becomes text: Weapon with id 3 is written
    // as "Weapon" and "3".
    hub->GemSpent({game::ItemKind::Weapon, 3, 40});
    hub->GemSpent({game::ItemKind::Target, 7, 25});
    hub->GemRewarded({"Level10", 50});
    const auto standard = File("standard.jsonl");
    ASSERT_EQ(standard.size(), 3u);
    EXPECT_EQ(standard[0]["event"], "item_acquired");
    EXPECT_EQ(standard[0]["item_type"], "Weapon");
    EXPECT_EQ(standard[0]["item_id"], "3");
    EXPECT_EQ(standard[0]["level"], "5");
    EXPECT_EQ(standard[1]["item_type"], "Target");
    EXPECT_EQ(standard[1]["item_id"], "7");
    EXPECT_EQ(standard[2]["event"], "achievement_unlocked");
    EXPECT_EQ(standard[2]["achievement_id"], "Level10");
    const auto events = File("events.jsonl");
    // Two purchases and one claim give three standard lines but two events here, so index 1 is the
    // Target purchase.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["parameter"], "Target");
    EXPECT_EQ(events[1]["value"], "7");
}

// An analytics folder that is a link to a folder elsewhere is not followed: nothing lands there.
TEST_F(Analytics, AnAnalyticsFolderThatIsALinkIsNotFollowed) {
    testing_support::TempDir outside;
    // The link has to be in place before Boot, so that the services find the name already taken
    // when they first look for their folder.
    std::filesystem::create_symlink(outside.path(), dir.path() / "analytics");
    Boot();
    Ready();
    EXPECT_FALSE(analytics->loggerInitialized.load()) << "no folder of its own to write to";
    hub->LevelStart();
    hub->PlayerFire();
    // Checks the whole outside folder, so a file from any of the services, or a leftover probe,
    // would fail the test.
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

// Links planted under the analytics files' names (and the logger's probe) lead nowhere: the files
// outside the folder keep their bytes.
TEST_F(Analytics, PlantedLinksAreNeverWrittenThrough) {
    testing_support::TempDir outside;
    const char* names[] = {"standard.jsonl", "progression.jsonl", "events.jsonl", ".check"};
    std::filesystem::create_directories(dir.path() / "analytics");
    for (const char* name : names) {
        // Write hands back the path of the new file, which becomes the target of the link with the
        // same name inside the analytics folder.
        const std::string victim = outside.Write(name, "keep");
        std::filesystem::create_symlink(victim, dir.path() / "analytics" / name);
    }
    Boot();
    Ready();
    // Unlike the test before, the folder itself is real and only the names in it are links, so the
    // check must still succeed despite the link under the probe's name.
    EXPECT_TRUE(analytics->loggerInitialized.load()) << "the check still finds the folder writable";
    hub->LevelStart();
    hub->PlayerFire();
    for (const char* name : names) {
        // Opened by its path outside, not through the link, so the result holds whatever now
        // stands under that name in the analytics folder.
        std::ifstream in(outside.path() / name);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text, "keep") << name << " was written through its link";
    }
}

TEST_F(Analytics, EventsBeforeTheCheckCompletesSkipTheLogger) {
    Boot();
    hub->LevelStart();
    hub->PlayerFire();  // before the first frame: the check has not even started
    EXPECT_FALSE(analytics->loggerInitialized.load());
    Ready();
    EXPECT_TRUE(analytics->loggerInitialized.load());
    // The hub is still at station 1, so this shot is a second level start, and the first one the
    // logger can take.
    hub->PlayerFire();
    EXPECT_EQ(File("standard.jsonl").size(), 2u);
    EXPECT_EQ(File("progression.jsonl").size(), 2u);
    // The early shot is dropped for the logger, not queued until the check completes; the other
    // two services wrote both shots.
    EXPECT_EQ(File("events.jsonl").size(), 1u);
}

TEST_F(Analytics, AFailedCheckLogsOneLineAndTheLoggerStaysOff) {
    // Opened before Boot so that the error line is caught whenever the check writes it.
    testing_support::LogCapture capture;
    Boot(/*forceFailure=*/true);
    Ready();
    EXPECT_TRUE(capture.Contains("Could not resolve all EventLogger dependencies: UnavailableForced"));
    EXPECT_FALSE(analytics->loggerInitialized.load());
    hub->LevelStart();
    hub->PlayerFire();
    hub->LevelFailed();
    // One line for the start and one for the failure: a logger that stays off does not hold back
    // the standard events.
    EXPECT_EQ(File("standard.jsonl").size(), 2u);
    EXPECT_TRUE(File("events.jsonl").empty());
}

TEST_F(Analytics, ASecondManagerRemovesItsWholeObject) {
    Boot();
    auto* other = engine->world().CreateObject("Analytics2");
    other->AddComponent<AnalyticsManager>();
    // A handle can still be asked whether its object lives after the object is destroyed; the raw
    // pointer `other` must not be used after Ready.
    platform::Ref<platform::GameObject> handle(other);
    Ready();
    // The object is gone along with its component, so nothing else should be kept on an object
    // that may hold a second manager.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(AnalyticsManager::Instance(), analytics);
    hub->LevelStart();
    hub->PlayerFire();
    EXPECT_EQ(File("standard.jsonl").size(), 1u);  // the first one is still subscribed, once
}

}  // namespace
