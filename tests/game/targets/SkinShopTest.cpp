// The target skin shop headless: the three marks of a button, buying (paid, refused, free), equipping
// an owned skin, a click on the equipped one, the order of the equip step, and what is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/SaveLoad.hpp"
#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "game/targets/TargetItemButton.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/HubWorld.hpp"
#include "tests/support/JsonLines.hpp"
#include "tests/support/ListOf.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using Marks = std::vector<bool>;  // "Using", "Diamond", "Price"
// A skin for sale shows its price marks even when it costs nothing, as skin 4 does.
const Marks kEquipped{true, false, false}, kOwned{false, false, false}, kForSale{false, true, true};

// Reads, while OnTargetChange runs, what the equip step has done by then.
class EquipProbe : public platform::Component {
public:
    std::string dataDir;
    // -1 is no skin's id, so a value still at -1 means the handler never ran.
    int levelSkinSeen = -1;
    int storedSkinSeen = -1;
    int savedSkinSeen = -1;

protected:
    void Connect(platform::Connections& links) override {
        game::Subscribe<&EquipProbe::Seen>(links, game::GameManager::Instance()->OnTargetChange, this);
    }

private:
    void Seen() {
        levelSkinSeen = game::GameManager::Instance()->TargetIDForTheLevel;
        storedSkinSeen = game::UserDataManager::Instance()->TargetID();
        // Lets any save already queued reach the disk first. An old id in the file then proves
        // that the equip step had not asked for a save yet, not merely that the write was slow.
        game::UserDataManager::Instance()->WaitForSaves();
        savedSkinSeen = game::SaveLoad::Load(dataDir).data.value_or(game::UserData{}).targetID;
    }
};

// Prices by skin id; [0] unused. Skin 4 sells for nothing.
const std::vector<int> kPrices = {0, 0, 50, 120, 0, 300};

// HubWorld is a base class, so its world, store and log are ready when the constructor body below
// starts adding the buttons.
struct SkinShop : ::testing::Test, testing_support::HubWorld {
    EquipProbe* probe = nullptr;
    // Slot 0 stays null because ids start at 1, so the helpers below must not be called with 0.
    std::vector<game::TargetItemButton*> buttons;  // by skin id

    SkinShop() {
        platform::World& w = world();
        probe = w.CreateObject("Probe", nullptr, scene)->AddComponent<EquipProbe>();
        probe->dataDir = dir.str();
        platform::GameObject* shop = w.CreateObject("SkinShop", nullptr, scene);
        buttons.assign(kPrices.size(), nullptr);
        for (std::size_t id = 1; id < kPrices.size(); ++id) {
            platform::GameObject* b = w.CreateObject("Skin" + std::to_string(id), shop, scene);
            // The object stays inactive while it is put together, so the button component first
            // becomes active with its id, its cost and its three mark children in place.
            b->SetActive(false);
            b->AddComponent<platform::Button>();
            w.CreateObject("Using", b, scene);
            w.CreateObject("Diamond", b, scene);
            w.CreateObject("Price", b, scene)->AddComponent<platform::TextLabel>();
            auto* item = b->AddComponent<game::TargetItemButton>();
            item->targetID = static_cast<int>(id);
            item->cost = kPrices[id];
            b->SetActive(true);
            buttons[id] = item;
        }
        engine->Step(1.0f / 60.0f);  // analytics starts its logger check
        analytics->WaitForLoggerCheck();
        // Drops the events of the start-up, since tests compare the log as a whole or expect it to
        // be empty.
        log.clear();
    }

    // UpdateMoney takes a change, not a balance: going from 500 to 50 passes -450.
    void GiveMoney(int amount) { store->UpdateMoney(amount - store->Money()); }
    // Changes the store only; the button's marks stay as they were until UpdateStatus runs.
    void Own(int id) { store->AddAvailableTargetID(id); }
    // Goes through the platform button, so the listener that the item registered is tested too.
    void Click(int id) {
        buttons[static_cast<std::size_t>(id)]->gameObject().GetComponent<platform::Button>()->Click();
    }
    Marks MarksOf(int id) {
        platform::GameObject& b = buttons[static_cast<std::size_t>(id)]->gameObject();
        return {b.Find("Using")->activeSelf(), b.Find("Diamond")->activeSelf(),
                b.Find("Price")->activeSelf()};
    }
    std::string PriceOf(int id) {
        return buttons[static_cast<std::size_t>(id)]
            ->gameObject()
            .Find("Price")
            ->GetComponent<platform::TextLabel>()
            ->text;
    }
    // Waits for pending saves before reading, and falls back to a default UserData when the load
    // gives no data.
    game::UserData OnDisk() {
        store->WaitForSaves();
        return game::SaveLoad::Load(dir.str()).data.value_or(game::UserData{});
    }
    std::vector<nlohmann::json> Events() {
        return testing_support::ReadJsonLines(dir.str() + "/analytics/events.jsonl");
    }
    int Count(const std::string& event) {
        return static_cast<int>(std::count(log.begin(), log.end(), event));
    }
};

TEST_F(SkinShop, ButtonsStartEquippedOwnedOrForSaleWithTheirPrice) {
    EXPECT_EQ(MarksOf(1), kEquipped);
    for (int id : {2, 3, 4, 5}) {
        EXPECT_EQ(MarksOf(id), kForSale) << id;
        EXPECT_TRUE(buttons[static_cast<std::size_t>(id)]->isLocking) << id;
        EXPECT_EQ(PriceOf(id), std::to_string(kPrices[static_cast<std::size_t>(id)])) << id;
    }
    EXPECT_FALSE(buttons[1]->isLocking);
}

struct BuyCase {
    const char* name;
    int skin;
    int money;
    bool bought;
};

class Buying : public SkinShop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, PaysEquipsAndSavesOrChangesNothing) {
    const BuyCase c = GetParam();
    GiveMoney(c.money);
    // Puts the starting balance on disk, so that the refused cases have a saved value to compare
    // with afterwards.
    store->SaveData();
    const game::UserData before = OnDisk();
    const int price = kPrices[static_cast<std::size_t>(c.skin)];
    Click(c.skin);
    if (!c.bought) {
        EXPECT_EQ(store->Money(), c.money);
        EXPECT_EQ(store->TargetID(), 1);
        EXPECT_EQ(testing_support::ListOf(store->AvailableTargetIDs()), std::vector<std::int32_t>{1});
        // The message is evaluated only on failure, when the log has an entry, so front() is never
        // called on an empty log.
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(OnDisk().money, before.money);
        EXPECT_EQ(MarksOf(c.skin), kForSale);
        return;
    }
    EXPECT_EQ(store->Money(), c.money - price);
    EXPECT_EQ(store->TargetID(), c.skin);
    EXPECT_EQ(hub->TargetIDForTheLevel, c.skin);
    // The order is part of the check: the payment is announced first, then the change of skin,
    // then its completion. The free skin 4 has to give the same three events.
    EXPECT_EQ(log, (std::vector<std::string>{"OnGemSpent", "OnTargetChange", "OnTargetChangeDone"}));
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameter"], "Target");
    EXPECT_EQ(events[0]["value"], std::to_string(c.skin));
    // "Using" moves from skin 1 to the new one, whose sale marks go.
    EXPECT_EQ(MarksOf(1), kOwned);
    EXPECT_EQ(MarksOf(c.skin), kEquipped);
    const game::UserData saved = OnDisk();
    EXPECT_EQ(saved.money, c.money - price);
    EXPECT_EQ(saved.targetID, c.skin);
    // The new id is appended after skin 1, which is owned from the start.
    EXPECT_EQ(saved.unlockedTargetIDs, (std::vector<std::int32_t>{1, c.skin}));
}

// The cases sit on the edge of the price: 120 buys skin 3 and leaves 0, while 119 is refused. Skin
// 4 costs 0 and is bought with no money at all.
INSTANTIATE_TEST_SUITE_P(Cases, Buying,
                         ::testing::Values(BuyCase{"MoneyEqualToPrice", 3, 120, true},
                                           BuyCase{"MoneyAbovePrice", 2, 75, true},
                                           BuyCase{"MoneyOneBelowPrice", 3, 119, false},
                                           BuyCase{"NoMoney", 5, 0, false},
                                           BuyCase{"CostZeroWithNoMoney", 4, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinShop, OwnedSkinEquipsWithoutChargeOrReportAndSaves) {
    Own(3);
    GiveMoney(500);
    // Own doesn't refresh the button, so the marks are brought up to date by hand and the click
    // starts from the owned state.
    buttons[3]->UpdateStatus();
    ASSERT_EQ(MarksOf(3), kOwned);
    Click(3);
    EXPECT_EQ(store->Money(), 500);
    EXPECT_EQ(store->TargetID(), 3);
    EXPECT_EQ(Count("OnGemSpent"), 0);
    EXPECT_EQ(Count("OnTargetChange"), 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(OnDisk().targetID, 3);
    EXPECT_EQ(MarksOf(3), kEquipped);
    EXPECT_EQ(MarksOf(1), kOwned);
}

TEST_F(SkinShop, ClickOnTheEquippedSkinDoesNothing) {
    store->SaveData();
    store->WaitForSaves();
    // The time of the last write shows whether the click saved anything. The wait before it keeps
    // the test's own save from being counted.
    const auto written = std::filesystem::last_write_time(game::SaveLoad::PathFor(dir.str()));
    Click(1);
    EXPECT_TRUE(log.empty());
    store->WaitForSaves();
    EXPECT_EQ(std::filesystem::last_write_time(game::SaveLoad::PathFor(dir.str())), written);
    EXPECT_EQ(MarksOf(1), kEquipped);
}

// The skin-change handlers run with the level's skin already set and the file not yet written.
TEST_F(SkinShop, EquipSetsTheLevelSkinBeforeTheEventAndSavesAfter) {
    GiveMoney(50);
    Click(2);
    EXPECT_EQ(probe->storedSkinSeen, 2);
    EXPECT_EQ(probe->levelSkinSeen, 2);
    // The file still holds skin 1 while the handlers run; the next line finds skin 2 there once
    // the save that follows the event is done.
    EXPECT_EQ(probe->savedSkinSeen, 1);
    EXPECT_EQ(OnDisk().targetID, 2);
}

TEST_F(SkinShop, ReEnabledButtonsKeepOneClick) {
    platform::GameObject& b = buttons[2]->gameObject();
    b.SetActive(false);
    b.SetActive(true);
    // Switching off has to undo what switching on registered. A second listener would handle each
    // click twice.
    EXPECT_EQ(b.GetComponent<platform::Button>()->listenerCount(), 1u);
}

TEST_F(SkinShop, HiddenButtonsHearNoSkinChangeAndCatchUpWhenShown) {
    GiveMoney(50);
    // Button 1 misses the event while it is inactive and keeps its "Using" mark. Activating it
    // again makes it read the store, where skin 2 is now equipped.
    buttons[1]->gameObject().SetActive(false);
    Click(2);
    EXPECT_EQ(MarksOf(1), kEquipped);  // stale while hidden
    buttons[1]->gameObject().SetActive(true);
    EXPECT_EQ(MarksOf(1), kOwned);
}

}  // namespace
