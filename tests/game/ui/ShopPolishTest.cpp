// What a player sees in the weapon shop and on the failed panel: owned weapons read "Owned", the tile on
// display is lit, a purchase refused for want of gems flashes the price and says so for a moment; the
// failed panel names what ended the run.
#include <gtest/gtest.h>

#include "game/shooting/WeaponItemButton.hpp"
#include "game/shooting/WeaponMenuAction.hpp"
#include "platform/ui/BoxShape.hpp"
#include "tests/game/ui/StartWorld.hpp"

namespace {

using menu_test::Player;
using menu_test::StartWorld;

// The shop tests seed a save, open the shop from the main menu and read the tiles by their paths
// under this prefix. Tapping a tile only puts it on display; buying takes a second tap, on the
// action button. The failed panel test needs no shop and raises the failure straight at the hub.
const std::string kPanel = "/Canvas/WeaponShop/Panel/";

// Runs the loading screen itself, so it takes a world that has only just been made.
void OpenShop(StartWorld& w) {
    w.RunLoading();
    w.Advance(1.0f);
    ASSERT_TRUE(w.TapOn("/Canvas/MainPanel/GunButton"));
    ASSERT_TRUE(w.Shown("/Canvas/WeaponShop"));
}
glm::vec4 Tint(StartWorld& w, const std::string& tile) {
    return w.Find(kPanel + tile)->GetComponent<platform::BoxShape>()->color;
}

TEST(WeaponShopLooks, EquippedOwnedAndForSaleTilesEachSayWhatTheyAre) {
    game::UserData record = Player(2, 0);
    // Weapon 1 is the equipped one and 2 is owned but not in use. Weapon 3 is left out, so it is
    // for sale.
    record.unlockedGunIDs = {1, 2};
    StartWorld w(record);
    OpenShop(w);
    struct Row {
        const char* tile;
        bool using_, owned, price;
    };
    const Row rows[] = {
        {"Icon1", true, false, false}, {"Icon2", false, true, false}, {"Icon3", false, false, true}};
    // All three labels are checked on every tile, so one showing two states at once fails.
    for (const Row& r : rows) {
        EXPECT_EQ(w.Shown(kPanel + r.tile + "/Using"), r.using_) << r.tile;
        EXPECT_EQ(w.Shown(kPanel + r.tile + "/Owned"), r.owned) << r.tile;
        EXPECT_EQ(w.Shown(kPanel + r.tile + "/Price"), r.price) << r.tile;
    }
    EXPECT_EQ(w.Text(kPanel + "Icon2/Owned"), "Owned");
}

TEST(WeaponShopLooks, TheTileOnDisplayIsLitAndOnlyThatOne) {
    StartWorld w(Player(2, 0));
    OpenShop(w);
    EXPECT_EQ(Tint(w, "Icon1"), game::WeaponItemButton::kSelectedColor) << "opens on the equipped weapon";
    // With no gems the weapon cannot be bought, yet its tile lights up: display does not depend on
    // owning it.
    ASSERT_TRUE(w.TapOn(kPanel + "Icon3"));
    EXPECT_EQ(Tint(w, "Icon3"), game::WeaponItemButton::kSelectedColor);
    EXPECT_NE(Tint(w, "Icon1"), game::WeaponItemButton::kSelectedColor);
}

TEST(WeaponShopLooks, ARefusedPurchaseFlashesThePriceAndSaysNotEnoughGemsForAMoment) {
    StartWorld w(Player(2, 0));
    OpenShop(w);
    ASSERT_TRUE(w.TapOn(kPanel + "Icon2"));
    // Choosing a weapon the player cannot afford is not yet a refusal.
    EXPECT_FALSE(w.Shown(kPanel + "Notice"));
    ASSERT_TRUE(w.TapOn(kPanel + "ActionButton"));
    // The refused purchase must not take the balance below zero.
    EXPECT_EQ(w.store().Money(), 0);
    EXPECT_TRUE(w.Shown(kPanel + "Notice"));
    EXPECT_EQ(w.Text(kPanel + "Notice"), "Not enough gems");
    EXPECT_EQ(w.Find(kPanel + "Icon2/Price")->GetComponent<platform::TextLabel>()->color,
              game::WeaponItemButton::kRefusedColor);
    // The extra 0.2 s, 12 frames, puts the check clearly past the end of the notice.
    w.Advance(game::WeaponMenuAction::kNoticeSeconds + 0.2f);
    EXPECT_FALSE(w.Shown(kPanel + "Notice"));
    EXPECT_NE(w.Find(kPanel + "Icon2/Price")->GetComponent<platform::TextLabel>()->color,
              game::WeaponItemButton::kRefusedColor)
        << "the price is back to its colour";
}

TEST(FailedPanel, SaysWhatEndedTheRun) {
    StartWorld w(Player(2));
    w.RunLoading();
    // No obstacle is really hit here: the hub's event alone has to bring up the panel and its
    // reason.
    w.hub().LevelFailed();
    w.Step();
    ASSERT_TRUE(w.Shown("/Canvas/LevelFailed"));
    EXPECT_EQ(w.Text("/Canvas/LevelFailed/Reason"), "Hit an obstacle");
}

}  // namespace
