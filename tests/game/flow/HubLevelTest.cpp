// One level driven through the hub on a fixed time step: events in order, delayed stations,
// score and per-weapon counters, gems, payout and save on completion, nothing saved on failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "tests/support/HubLog.hpp"
#include "tests/support/TempDir.hpp"

using game::GameManager;
using game::UserDataManager;
using Log = std::vector<std::string>;

namespace {

// Calls a game hub's methods directly on a headless engine and checks which events come out, in
// what order and with what values. The fixture puts the hub and its data store on one object, with
// a logger that writes event names into a list the tests take and empty. Most events arrive inside
// the call that raises them, but the delayed station events need the engine stepped first. A
// second listener, used by the last test, turns the event arguments into text, so that what an
// event carries can be checked apart from its name.
constexpr float kDt = 1.0f / 60.0f;

// Writes down what the events carry, one line each.
struct Carried : platform::Component {
    // Lines land in the order the hub raises its events, so comparing the whole list checks the
    // order as well as the values.
    Log lines;
    void Connect(platform::Connections& links) override {
        // The hub is looked up in the world and used at once, so it must exist before this
        // component connects.
        GameManager* hub = GameManager::In(world());
        game::Subscribe<&Carried::Score>(links, hub->OnGameScoreUpdated, this);
        game::Subscribe<&Carried::Destroyed>(links, hub->OnDestroyTarget, this);
        game::Subscribe<&Carried::Gems>(links, hub->OnGemHit, this);
        game::Subscribe<&Carried::FirstShot>(links, hub->OnShotFirstTarget, this);
        // Failure and completion share one handler because both carry a LevelResult; the paid flag
        // tells them apart in the text.
        game::Subscribe<&Carried::Ended>(links, hub->OnLevelFailed, this);
        game::Subscribe<&Carried::Ended>(links, hub->OnLevelComplete, this);
        game::Subscribe<&Carried::Weapon>(links, hub->OnWeaponChangeDone, this);
        game::Subscribe<&Carried::Skin>(links, hub->OnTargetChangeDone, this);
        game::Subscribe<&Carried::LoadingDone>(links, hub->OnLoadingScreenDone, this);
        game::Subscribe<&Carried::AboutToStart>(links, hub->OnLevelAboutToStart, this);
        game::Subscribe<&Carried::Started>(links, hub->OnLevelStarted, this);
        game::Subscribe<&Carried::Fired>(links, hub->OnPlayerFireBegan, this);
        game::Subscribe<&Carried::Rewarded>(links, hub->OnGemRewarded, this);
        game::Subscribe<&Carried::Spent>(links, hub->OnGemSpent, this);
    }
    void Put(std::string line) { lines.push_back(std::move(line)); }
    void Score(int score) { Put("score " + std::to_string(score)); }
    void Destroyed(int station) { Put("destroyed " + std::to_string(station)); }
    void Gems(game::GemPickup gem) { Put("gems " + std::to_string(gem.collected)); }
    void FirstShot(int level) { Put("first shot at level " + std::to_string(level)); }
    void Ended(game::LevelResult r) {
        Put("level " + std::to_string(r.level) + " score " + std::to_string(r.score) + " gems " +
            std::to_string(r.gems) + (r.paid ? " paid" : " unpaid") + (r.bestBeaten ? " best" : ""));
    }
    void Weapon(int id) { Put("weapon " + std::to_string(id)); }
    void Skin(int id) { Put("skin " + std::to_string(id)); }
    void LoadingDone(game::Standing s) {
        Put("standing level " + std::to_string(s.level) + " money " + std::to_string(s.money) + " best " +
            std::to_string(s.highScore));
    }
    void AboutToStart(int level) { Put("about to start level " + std::to_string(level)); }
    void Started(int level) { Put("started level " + std::to_string(level)); }
    void Fired(game::Shot shot) {
        Put("shot at " + std::to_string(shot.station) + " score " + std::to_string(shot.score) + " level " +
            std::to_string(shot.level));
    }
    void Rewarded(const game::Reward& r) {
        Put("reward " + r.codeName + " " + std::to_string(r.gems) + " money " + std::to_string(r.balance));
    }
    void Spent(game::Purchase p) {
        Put("bought " + std::to_string(p.id) + " for " + std::to_string(p.cost) + " money " +
            std::to_string(p.balance));
    }
};

struct HubLevel : ::testing::Test {
    // Declared before the engine and so destroyed after it: the directory is still there while the
    // engine shuts down.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameManager* hub = nullptr;
    UserDataManager* store = nullptr;
    Log log;

    void SetUp() override {
        engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{.headless = true, .dataDir = dir.str()});
        platform::Scene* start = engine->world().CreateScene("Start");
        platform::GameObject* managers = start->CreateRoot("Managers");
        // The object stays switched off while it is put together, so the short delays and the log
        // pointer are in place before its components become active.
        managers->SetActive(false);
        hub = managers->AddComponent<GameManager>();
        hub->targetReadyDelay = 0.5f;
        hub->obstaclesReadyDelay = 1.0f;
        store = managers->AddComponent<UserDataManager>();
        managers->AddComponent<testing_support::HubLog>()->log = &log;
        managers->SetActive(true);
    }
    void Advance(float seconds) {
        // Rounds to the nearest whole number of frames: 0.45 seconds is 27 steps, and one kDt is
        // exactly one step even if the division comes out slightly under 1.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine->Step(kDt);
    }
    // Leaves the list empty, so each check sees just the events since the previous Take. The list
    // itself stays where it is, and the logger's pointer to it remains good.
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(HubLevel, StationsScoreGemsAndCompletion) {
    // Has to come before LevelStart, which takes the stored best as the starting score: 40 here,
    // then 41 and 42 as two targets fall at level 1.
    store->SetHighScore(40);
    hub->LevelStart();
    EXPECT_EQ(Take(),
              (Log{"OnLevelAboutToStart", "OnShowObstacles(1)", "OnShowTarget(1)", "OnLevelStarted"}));
    EXPECT_EQ(hub->currentTargetID, 1);
    EXPECT_EQ(hub->gameScore, 40);

    hub->PlayerFire();
    // A second shot at station 1 raises OnShotFirstTarget again: the event depends on the station,
    // not on being the first shot.
    hub->PlayerFire();
    EXPECT_EQ(Take(),
              (Log{"OnPlayerFireBegan", "OnShotFirstTarget", "OnPlayerFireBegan", "OnShotFirstTarget"}));

    // The kill is counted under the weapon in use at that moment, so the switch to 3 comes first.
    // Both targets of this level fall to it, which gives the 2 in the saved record.
    store->UpdateGunID(3);
    hub->DestroyTarget();
    EXPECT_EQ(Take(), (Log{"OnGameScoreUpdated", "OnDestroyTarget"}));
    EXPECT_EQ(hub->gameScore, 41);  // player level 1
    EXPECT_EQ(store->TargetDestroyByGunIDs()[3], 1);

    // The station number moves on at once, while its events wait. Both delays run from this call:
    // after 27 frames nothing has come, by frame 33 the 0.5 second target delay has passed, and by
    // frame 63 the 1 second obstacle delay has too.
    hub->CallNextTarget(true);
    EXPECT_EQ(hub->currentTargetID, 2);
    Advance(0.45f);
    EXPECT_TRUE(Take().empty());
    Advance(0.1f);
    EXPECT_EQ(Take(), (Log{"OnShowTarget(2)"}));
    Advance(0.5f);
    EXPECT_EQ(Take(), (Log{"OnShowObstacles(2)"}));

    hub->PlayerFire();
    EXPECT_EQ(Take(), (Log{"OnPlayerFireBegan"}));  // station 2: not the first target any more
    hub->GemHit();
    hub->GemHit();
    EXPECT_EQ(hub->gemCollected, 2);
    EXPECT_EQ(store->GemHit(), 2);
    hub->DestroyTarget();
    hub->LevelComplete();
    EXPECT_EQ(Take(),
              (Log{"OnGemHit", "OnGemHit", "OnGameScoreUpdated", "OnDestroyTarget", "OnLevelComplete"}));

    EXPECT_EQ(store->PlayerLevel(), 2);
    EXPECT_EQ(store->Money(), 7);
    EXPECT_EQ(store->HighScore(), 42);
    // The record is read back from disk, so pending saves must finish first or the load could see
    // an older one.
    store->WaitForSaves();
    const auto saved = game::SaveLoad::Load(dir.str());
    ASSERT_EQ(saved.status, game::LoadStatus::Ok);
    EXPECT_EQ(saved.data->level, 2);
    EXPECT_EQ(saved.data->money, 7);
    EXPECT_EQ(saved.data->highScore, 42);
    EXPECT_EQ(saved.data->gemHit, 2);
    EXPECT_EQ(saved.data->targetDestroyByGunIDs[3], 2);
}

TEST_F(HubLevel, FailureSavesNothingAndTheNextStartResets) {
    const std::string file = game::SaveLoad::PathFor(dir.str());
    // Reading the time and size throws if the file is missing, so this also relies on a record
    // having been written during set-up.
    const auto before = std::filesystem::last_write_time(file);
    const auto sizeBefore = std::filesystem::file_size(file);
    hub->LevelStart();
    hub->GemHit();
    hub->DestroyTarget();
    Take();
    hub->LevelFailed();
    EXPECT_EQ(Take(), (Log{"OnLevelFailed"}));
    EXPECT_EQ(hub->gemCollected, 1);
    EXPECT_EQ(hub->gameScore, 1);
    // Time and size are both compared, since a rewrite within the clock's resolution could leave
    // the time unchanged.
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(std::filesystem::file_size(file), sizeBefore);
    EXPECT_EQ(store->PlayerLevel(), 1);
    hub->LevelStart();
    EXPECT_EQ(hub->gemCollected, 0);
    // Back to 0 rather than 1: the failed attempt's point did not become the stored best from
    // which the next start takes its score.
    EXPECT_EQ(hub->gameScore, 0);
}

TEST_F(HubLevel, DelayedCallsReadTheStationWhenTheyFire) {
    hub->LevelStart();
    hub->CallNextTarget(true);
    // The station goes from 1 to 2 to 3 before any time passes. The calls carry no station of
    // their own, so station 2 is never shown and 3 is shown twice.
    hub->CallNextTarget(true);  // both pending calls see station 3
    Take();
    Advance(1.1f);
    EXPECT_EQ(Take(),
              (Log{"OnShowTarget(3)", "OnShowTarget(3)", "OnShowObstacles(3)", "OnShowObstacles(3)"}));
}

TEST_F(HubLevel, SkinForTheLevelAndPairedChangeEvents) {
    store->UpdateTargetID(4);
    // Overrides 0 and 1 fall back to the stored skin, 4; from 2 up the override itself is used.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 4}, {2, 2}, {7, 7}};
    for (auto [overrideID, expected] : cases) {
        hub->SetUsingTarget(overrideID);
        EXPECT_EQ(hub->TargetIDForTheLevel, expected) << overrideID;
    }
    hub->WeaponChanged();
    hub->TargetChanged();
    EXPECT_EQ(Take(), (Log{"OnWeaponChange", "OnWeaponChangeDone", "OnTargetChange", "OnTargetChangeDone"}));
}

TEST_F(HubLevel, ASecondHubRemovesItselfAndTheFirstKeepsItsSubscribers) {
    platform::Scene* other = engine->world().CreateScene("Other");
    auto* second = other->CreateRoot("Hub2")->AddComponent<GameManager>();
    Advance(kDt);
    EXPECT_EQ(GameManager::Instance(), hub);
    // The pointer is only compared, not followed, because the second hub may be gone after the
    // step.
    EXPECT_NE(second, hub);
    hub->HitTarget();
    EXPECT_EQ(Take(), (Log{"OnHitTarget"}));
}

// Each event names what happened, so a handler reads its argument rather than the hub or the store.
TEST_F(HubLevel, EventsCarryWhatHappened) {
    // Added once the fixture's hub is running, and before the first call whose event is expected
    // in the list.
    auto* carried = engine->world().CreateObject("Carried")->AddComponent<Carried>();
    store->SetHighScore(40);
    store->LevelUp();  // level 2
    // Balances are checked relative to this one, so the test does not depend on how much a new
    // record starts with.
    const int money = store->Money();
    const auto has = [money](int more) { return std::to_string(money + more); };
    hub->LoadingScreenDone();
    hub->LevelStart();
    hub->PlayerFire();
    hub->GemHit();
    hub->GemHit();
    hub->DestroyTarget();
    hub->CallNextTarget(false);
    hub->DestroyTarget();
    hub->LevelComplete();
    // The new level starts from the best just set, 44, with its gems back at 0, and that is what
    // the failure then reports.
    hub->LevelStart();
    hub->LevelFailed();
    store->UpdateGunID(3);
    hub->WeaponChanged();
    hub->SetUsingTarget(5);
    hub->TargetChanged();
    // The store is updated before the hub is told, because the event carries the balance after the
    // change. Two gems paid on completion and 10 here make 12 over the start; the purchase of 5
    // then leaves 7.
    store->UpdateMoney(10);
    hub->GemRewarded({"Score100", 10});
    store->UpdateMoney(-5);
    hub->GemSpent({game::ItemKind::Weapon, 2, 5});
    // At level 2 each target is worth 2, so the score runs 40, 42, 44 and beats the old best.
    EXPECT_EQ(carried->lines, (Log{"standing level 2 money " + has(0) + " best 40", "about to start level 2",
                                   "started level 2", "shot at 1 score 40 level 2", "first shot at level 2",
                                   "gems 1", "gems 2", "score 42", "destroyed 1", "score 44", "destroyed 2",
                                   "level 2 score 44 gems 2 paid best", "about to start level 3",
                                   "started level 3", "level 3 score 44 gems 0 unpaid", "weapon 3", "skin 5",
                                   "reward Score100 10 money " + has(12), "bought 2 for 5 money " + has(7)}));
}

}  // namespace
