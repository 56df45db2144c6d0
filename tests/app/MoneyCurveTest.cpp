// The report's money model on a small catalogue: goals pay once, at the level start after they were
// reached; weapons are bought first, in order, as soon as affordable; skins with what is left,
// cheapest first; day goals never pay, since the report plays one day.
#include <gtest/gtest.h>

#include "app/MoneyCurve.hpp"

namespace {

using game::AchievementKey;

app::ShopCatalogue Shop() {
    return {.startMoney = 5,
            .startDays = 1,
            .weapons = {{2, 5}, {3, 20}},
            .skins = {{3, 30}, {2, 15}},
            .goals = {{AchievementKey::Target, 1, 5},
                      {AchievementKey::Level, 3, 10},
                      {AchievementKey::Gem, 4, 7},
                      {AchievementKey::Score, 10, 3},
                      {AchievementKey::Day, 2, 100}}};
}

TEST(MoneyCurve, PaysGoalsOnceAndBuysWeaponsBeforeSkinsCheapestFirst) {
    app::MoneyCurve curve(Shop());
    // Level 1: the 5 it starts with buy weapon 2; nothing reached yet.
    app::ShopVisit v = curve.Visit(1);
    EXPECT_EQ(v.rewards, 0);
    EXPECT_EQ(v.bought, (std::vector<std::string>{"weapon 2"}));
    EXPECT_EQ(v.weapon, 2);
    EXPECT_EQ(v.money, 0);
    EXPECT_EQ(v.nextWeapon.id, 3);
    EXPECT_EQ(v.nextSkin.id, 2);  // the cheaper one, though listed second
    // Gems hit in failed attempts count for the gem goal, though only the 2 paid become money.
    curve.Played(1, {.paid = 2, .gemsHit = 4, .targets = 3, .score = 3});
    v = curve.Visit(2);
    EXPECT_EQ(v.rewards, 5 + 7);  // the first target and four gems; the score is not 10 yet
    EXPECT_EQ(v.money, 14);
    EXPECT_TRUE(v.bought.empty());
    curve.Played(2, {.paid = 3, .gemsHit = 1, .targets = 3, .score = 6});
    // Level 3 reached, score 9: the level goal pays; 14 + 3 + 10 = 27 buys weapon 3 (20) first.
    v = curve.Visit(3);
    EXPECT_EQ(v.rewards, 10);
    EXPECT_EQ(v.bought, (std::vector<std::string>{"weapon 3"}));
    EXPECT_EQ(v.money, 7);
    EXPECT_EQ(v.nextWeapon.id, 0);
    curve.Played(3, {.paid = 8, .score = 9});
    // Score 18: its goal pays 3; 7 + 8 + 3 = 18 buys skin 2 and leaves 3.
    v = curve.Visit(4);
    EXPECT_EQ(v.rewards, 3);
    EXPECT_EQ(v.bought, (std::vector<std::string>{"skin 2"}));
    EXPECT_EQ(v.skinsOwned, 1);
    EXPECT_EQ(v.nextSkin.id, 3);
    curve.Played(4, {.paid = 27});
    v = curve.Visit(5);
    EXPECT_EQ(v.rewards, 0);  // nothing left but the day goal
    EXPECT_EQ(v.money, 0);
    EXPECT_EQ(v.bought, (std::vector<std::string>{"skin 3"}));
    EXPECT_EQ(v.nextSkin.id, 0);
    EXPECT_EQ(curve.rewardsPaid(), 25);
    EXPECT_EQ(curve.gemsPaid(), 40);
}

}  // namespace
