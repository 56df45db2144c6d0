// The weapon catalogue and shop headless: id resolution, the model on display and its power label, the
// three states of the action button, buying (paid, refused), equipping, the icons, and what is saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/SaveLoad.hpp"
#include "tests/game/shooting/ShopWorld.hpp"
#include "tests/support/JsonLines.hpp"
#include "tests/support/ListOf.hpp"

namespace {

using shooting_test::ShopWorld;
using Marks = std::vector<bool>;  // "Using", "Diamond", "Price"

// Fixture for the shop tests. They rely on the catalogue ShopWorld sets up by default: weapon 1
// owned and equipped, weapon 2 for 40 with power 2.5, weapon 3 for 120 with power 4.
struct WeaponShop : ::testing::Test {
    ShopWorld shop;

    // Sets the balance to exactly `amount`. UpdateMoney takes a change, not a total, so the
    // current balance is subtracted first: with 5 in the store, GiveMoney(39) passes 34.
    void GiveMoney(int amount) { shop.store->UpdateMoney(amount - shop.store->Money()); }
    void Own(int id) { shop.store->AddAvailableGunID(id); }
    // Reads the save back from disk once pending saves are done. A failed load is recorded as a
    // test failure and yields a default UserData, so the caller can go on comparing fields instead
    // of reading an empty optional.
    game::UserData OnDisk() {
        shop.store->WaitForSaves();
        auto r = game::SaveLoad::Load(shop.dir.str());
        EXPECT_EQ(r.status, game::LoadStatus::Ok) << r.error;
        return r.data.value_or(game::UserData{});
    }
    // Waits for pending saves first; otherwise a late write could land between two readings and
    // make them differ for no reason the test is about.
    std::filesystem::file_time_type SaveTime() {
        shop.store->WaitForSaves();
        return std::filesystem::last_write_time(game::SaveLoad::PathFor(shop.dir.str()));
    }
    std::vector<nlohmann::json> Analytics(const char* file) {
        return testing_support::ReadJsonLines(shop.dir.str() + "/analytics/" + file);
    }
    bool Logged(const std::string& event) { return std::count(shop.log.begin(), shop.log.end(), event) > 0; }
    // Runs whatever handler the last refresh attached, so a test has to put a weapon on display
    // before calling it.
    void ClickAction() { shop.ActionButton()->Click(); }
};

// Every id below 1 means the equipped weapon, whatever is equipped.
class IdBelowOne : public WeaponShop, public ::testing::WithParamInterface<int> {};

// Weapon 3 is equipped straight through the store, so the display, the power and the cost asked
// for with an id below 1 must all come out as weapon 3's: 4.00 and 120.
TEST_P(IdBelowOne, ShowsTheEquippedWeaponAndNoAction) {
    Own(3);
    shop.store->UpdateGunID(3);
    shop.weapons->ShowMenuModel(GetParam());
    EXPECT_TRUE(shop.MenuModel(3)->activeSelf());
    for (int other : {0, 1, 2}) EXPECT_FALSE(shop.MenuModel(other)->activeSelf()) << other;
    EXPECT_TRUE(shop.MenuTween(3)->IsPlaying());
    EXPECT_EQ(shop.powerNum->text, "4.00");
    EXPECT_FALSE(shop.ActionObject()->activeSelf());
    EXPECT_FLOAT_EQ(shop.weapons->GetWeaponPower(GetParam()), 4.0f);
    EXPECT_EQ(shop.weapons->GetWeaponCost(GetParam()), 120);
}

INSTANTIATE_TEST_SUITE_P(Ids, IdBelowOne, ::testing::Values(0, -1, -7));

TEST_F(WeaponShop, DisplayMovesFromModelToModelAndPausesTheOldTween) {
    shop.weapons->ShowMenuModel(2);
    ASSERT_TRUE(shop.MenuTween(2)->IsPlaying());
    shop.Step(10);
    shop.weapons->ShowMenuModel(3);
    EXPECT_FALSE(shop.MenuModel(2)->activeSelf());
    EXPECT_FALSE(shop.MenuTween(2)->IsPlaying());
    EXPECT_TRUE(shop.MenuModel(3)->activeSelf());
    EXPECT_TRUE(shop.MenuTween(3)->IsPlaying());
}

// A weapon power and the exact text the label must show. 0.125 is exactly representable in binary
// and lies halfway between two results, so "0.13" pins ties to rounding up, where rounding half to
// even would give "0.12".
struct PowerCase {
    float power;
    const char* shown;
};

class PowerLabel : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerLabel, TwoDecimals) {
    // Each entry is a cost and a power, and its position is the weapon id. Entry 0 only fills the
    // slot, so the power under test belongs to weapon 1.
    ShopWorld shop({{0, 0.0f}, {0, GetParam().power}});
    shop.weapons->ShowMenuModel(1);
    EXPECT_EQ(shop.powerNum->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Powers, PowerLabel,
                         ::testing::Values(PowerCase{1.0f, "1.00"}, PowerCase{2.5f, "2.50"},
                                           PowerCase{12.0f, "12.00"}, PowerCase{0.125f, "0.13"}));

TEST_F(WeaponShop, ActionButtonHasThreeStates) {
    Own(2);
    shop.weapons->ShowMenuModel(1);  // equipped
    EXPECT_FALSE(shop.ActionObject()->activeSelf());
    shop.weapons->ShowMenuModel(2);  // owned
    EXPECT_TRUE(shop.ActionObject()->activeSelf());
    EXPECT_EQ(shop.ActionTerm(), "Use");
    EXPECT_EQ(shop.ActionLabel(), "Use");  // the translation of the shipped table
    shop.weapons->ShowMenuModel(3);        // for sale
    EXPECT_EQ(shop.ActionTerm(), "Buy");
    EXPECT_EQ(shop.ActionLabel(), "Buy");
}

// Each refresh must replace the manager's own listener without touching onClick, where the
// bindings from the scene are kept.
TEST_F(WeaponShop, RefreshesKeepOneHandlerOfTheirOwnAndTheSceneBindings) {
    platform::Binding sceneBinding;
    sceneBinding.target = shop.ActionObject();
    sceneBinding.operation = "SetActive(true)";
    shop.ActionButton()->onClick.push_back(sceneBinding);
    for (int i = 0; i < 4; ++i) shop.weapons->RefreshActionButton(3);
    EXPECT_EQ(shop.ActionButton()->listenerCount(), 1u);
    EXPECT_EQ(shop.ActionButton()->onClick.size(), 1u);
    GiveMoney(1000);
    ClickAction();  // one buy, not four
    // A handler left over from each of the four refreshes could charge again: four payments would
    // leave 520 instead of 880.
    EXPECT_EQ(shop.store->Money(), 1000 - 120);
    EXPECT_EQ(std::count(shop.store->AvailableGunIDs().begin(), shop.store->AvailableGunIDs().end(), 3), 1);
}

// moneyAfter is money less the weapon's cost: 100 - 40 = 60, and 120 - 120 = 0 for the boundary
// where the balance just suffices.
struct BuyCase {
    const char* name;
    int money;
    int weapon;
    int moneyAfter;
};

class BuyPaid : public WeaponShop, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyPaid, PaysRecordsSavesAndReports) {
    const BuyCase& c = GetParam();
    GiveMoney(c.money);
    shop.store->LevelUp();  // player level 2, reported with the unlock
    shop.Step();            // analytics starts its logger check
    // The check is finished before the click, so the records read below do not depend on its
    // timing.
    shop.analytics->WaitForLoggerCheck();
    shop.weapons->ShowMenuModel(c.weapon);
    ASSERT_EQ(shop.ActionTerm(), "Buy");
    // Drops what the setup raised, so the exact comparison below sees the purchase alone. An equip
    // event in it would fail the test.
    shop.log.clear();

    ClickAction();
    EXPECT_EQ(shop.store->Money(), c.moneyAfter);
    EXPECT_EQ(testing_support::ListOf(shop.store->AvailableGunIDs()),
              (std::vector<std::int32_t>{1, c.weapon}));
    EXPECT_EQ(shop.store->GunID(), 1);  // buying does not equip
    EXPECT_EQ(shop.log, (std::vector<std::string>{"OnGemSpent"}));
    // What is saved: the lower balance and the new weapon, right away.
    const game::UserData disk = OnDisk();
    EXPECT_EQ(disk.money, c.moneyAfter);
    EXPECT_EQ(disk.unlockedGunIDs, (std::vector<std::int32_t>{1, c.weapon}));
    EXPECT_EQ(disk.level, 2);
    const auto standard = Analytics("standard.jsonl");
    ASSERT_FALSE(standard.empty());
    // Only the last record is compared, so records written earlier during setup do not matter. The
    // id and the level are stored as strings.
    EXPECT_EQ(standard.back()["event"], "item_acquired");
    EXPECT_EQ(standard.back()["item_type"], "Weapon");
    EXPECT_EQ(standard.back()["item_id"], std::to_string(c.weapon));
    EXPECT_EQ(standard.back()["level"], "2");
    const auto events = Analytics("events.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "Unlock");
    EXPECT_EQ(events.back()["parameter"], "Weapon");
    EXPECT_EQ(events.back()["value"], std::to_string(c.weapon));
    // The button turns to "Use" and the icon drops its sale marks at once: an owned weapon shows no price.
    EXPECT_EQ(shop.ActionTerm(), "Use");
    EXPECT_EQ(shop.IconMarks(c.weapon), (Marks{false, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyPaid,
                         ::testing::Values(BuyCase{"MoreThanTheCost", 100, 2, 60},
                                           BuyCase{"ExactlyTheCost", 120, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponShopFree, CostZeroIsAlwaysBought) {
    ShopWorld shop({{0, 0.0f}, {0, 1.0f}, {0, 2.0f}});
    shop.store->UpdateMoney(-shop.store->Money());
    ASSERT_EQ(shop.store->Money(), 0);
    // Buy is called directly with its cost, without the button. A balance of 0 covers a cost of 0,
    // so the purchase must succeed.
    EXPECT_TRUE(shop.action->Buy(2, 0));
    EXPECT_EQ(testing_support::ListOf(shop.store->AvailableGunIDs()), (std::vector<std::int32_t>{1, 2}));
}

// 39 is one short of weapon 2's cost of 40, the closest balance that must still be refused.
TEST_F(WeaponShop, RefusedBuyGrantsNothingAndWritesNothing) {
    GiveMoney(39);
    shop.weapons->ShowMenuModel(2);
    const game::UserData before = OnDisk();
    const auto written = SaveTime();
    shop.log.clear();

    ClickAction();
    EXPECT_EQ(shop.store->Money(), 39);
    EXPECT_EQ(testing_support::ListOf(shop.store->AvailableGunIDs()), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(shop.log.empty());  // no OnGemSpent
    EXPECT_TRUE(Analytics("standard.jsonl").empty());
    // The write time also catches a save that puts identical data back, which the field
    // comparisons below would miss.
    EXPECT_EQ(SaveTime(), written);
    EXPECT_EQ(OnDisk().money, before.money);
    EXPECT_EQ(OnDisk().unlockedGunIDs, before.unlockedGunIDs);
    EXPECT_EQ(shop.ActionTerm(), "Buy");
    EXPECT_FALSE(shop.action->Buy(2, 40));
}

TEST_F(WeaponShop, UseEquipsRefreshesIconsHidesTheButtonAndSaves) {
    Own(3);
    // Own changes only the store. Switching the icons off and on makes them read their state
    // again, so weapon 3 loses its sale marks before the click.
    for (int id : {1, 2, 3}) shop.icons[static_cast<std::size_t>(id)]->SetActive(false);
    for (int id : {1, 2, 3}) shop.icons[static_cast<std::size_t>(id)]->SetActive(true);
    EXPECT_EQ(shop.IconMarks(1), (Marks{true, false, false}));
    EXPECT_EQ(shop.IconMarks(3), (Marks{false, false, false}));
    shop.weapons->ShowMenuModel(3);
    shop.log.clear();

    ClickAction();
    EXPECT_EQ(shop.store->GunID(), 3);
    // The exact list also fixes the order: the change is announced first and its completion after
    // it.
    EXPECT_EQ(shop.log, (std::vector<std::string>{"OnWeaponChange", "OnWeaponChangeDone"}));
    EXPECT_EQ(shop.IconMarks(1), (Marks{false, false, false}));  // owned
    EXPECT_EQ(shop.IconMarks(3), (Marks{true, false, false}));   // equipped
    EXPECT_EQ(shop.IconMarks(2), (Marks{false, true, true}));    // still for sale
    EXPECT_FALSE(shop.ActionObject()->activeSelf());
    EXPECT_EQ(OnDisk().gunID, 3);
}

TEST_F(WeaponShop, IconsShowPriceAndPutTheirWeaponOnDisplay) {
    EXPECT_EQ(shop.IconPrice(2), "40");
    EXPECT_EQ(shop.IconPrice(3), "120");
    EXPECT_EQ(shop.IconMarks(1), (Marks{true, false, false}));
    EXPECT_EQ(shop.IconMarks(2), (Marks{false, true, true}));
    // Enabling twice attaches the click once: one click, one display.
    shop.icons[2]->SetActive(false);
    shop.icons[2]->SetActive(true);
    EXPECT_EQ(shop.icons[2]->GetComponent<platform::Button>()->listenerCount(), 1u);
    shop.icons[2]->GetComponent<platform::Button>()->Click();
    EXPECT_TRUE(shop.MenuModel(2)->activeSelf());
    EXPECT_EQ(shop.powerNum->text, "2.50");
    EXPECT_EQ(shop.ActionTerm(), "Buy");
}

// Weapon 2 is equipped while its icon is off, so the unchanged mark shows that the icon missed the
// event. Enabling it again reads the current state and catches up.
TEST_F(WeaponShop, DisabledIconsHearNoWeaponChange) {
    Own(2);
    shop.icons[2]->SetActive(false);
    shop.action->Use(2);
    EXPECT_FALSE(shop.icons[2]->Find("Using")->activeSelf());  // not refreshed while disabled
    shop.icons[2]->SetActive(true);
    EXPECT_EQ(shop.IconMarks(2), (Marks{true, false, false}));
}

// Changing the stored id alone is not what is tested here; SetActiveWeapon has to carry it over to
// the in-game models. The animator must come from the "Arm" child of the shown model.
TEST_F(WeaponShop, SetActiveWeaponShowsOnlyTheEquippedModelAndTakesItsAnimator) {
    Own(2);
    shop.store->UpdateGunID(2);
    shop.weapons->SetActiveWeapon();
    for (int id : {0, 1, 3}) EXPECT_FALSE(shop.GameModel(id)->activeSelf()) << id;
    EXPECT_TRUE(shop.GameModel(2)->activeSelf());
    ASSERT_NE(shop.weapons->GetActiveAnimator(), nullptr);
    EXPECT_EQ(&shop.weapons->GetActiveAnimator()->gameObject(), shop.GameModel(2)->Find("Arm"));
}

TEST_F(WeaponShop, SecondManagerRemovesItselfAndTheFirstKeepsAnswering) {
    auto* second =
        shop.world().CreateObject("Second", nullptr, shop.scene)->AddComponent<game::WeaponsManager>();
    shop.Step();
    EXPECT_EQ(game::WeaponsManager::Instance(), shop.weapons);
    // The component is looked up through its object because `second` may no longer point to a live
    // one after the step. The object itself stays; only the extra manager goes.
    EXPECT_EQ(shop.world().FindObject("/Second")->GetComponent<game::WeaponsManager>(), nullptr);
    (void)second;
    EXPECT_FLOAT_EQ(game::WeaponsManager::Instance()->GetWeaponPower(3), 4.0f);
}

}  // namespace
