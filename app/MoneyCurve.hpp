// The report's money model: what a player earns level by level (the gems a completed level pays and
// the achievement rewards reached by then, claimed at the next level's start) and what they buy with it
// (each weapon as soon as it is affordable, then skins, cheapest first). Days played stay at one: the
// report's runs all open on one day, so day goals pay nothing here. Arithmetic only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/achievements/AchievementKey.hpp"

namespace app {

struct ShopPrice {
    int id = 0;  // 0: nothing
    int price = 0;
};

struct MoneyGoal {
    game::AchievementKey key = game::AchievementKey::Score;
    int goal = 0;
    int reward = 0;
};

struct ShopCatalogue {
    double startMoney = 0;
    int startDays = 1;
    std::vector<ShopPrice> weapons;  // weapons 2 and up, bought in this order
    std::vector<ShopPrice> skins;    // skins on sale to a fresh player
    std::vector<MoneyGoal> goals;
};

// What one level added to the player's progress, on average over the runs (retries included).
struct LevelProgress {
    double paid = 0;     // gems paid out by the completed attempt
    double gemsHit = 0;  // every gem hit; the gem goals count those of failed attempts too
    double targets = 0;  // targets destroyed, failed attempts included
    double score = 0;    // added to the best score by the completed attempt
};

// The shop at a level's start, after the player claimed and bought what they could.
struct ShopVisit {
    double rewards = 0;               // achievement money claimed now
    std::vector<std::string> bought;  // "weapon 3", "skin 2"
    double money = 0;                 // left after buying
    int weapon = 1;                   // the best weapon owned
    int skinsOwned = 0;               // of those on sale
    ShopPrice nextWeapon{};
    ShopPrice nextSkin{};
};

class MoneyCurve {
public:
    explicit MoneyCurve(ShopCatalogue catalogue);

    // The player's level before playing `level`: claims every goal reached, then buys.
    ShopVisit Visit(int level);
    // Completing `level` (its mean progress over the runs).
    void Played(int level, const LevelProgress& progress);

    double money() const { return money_; }
    double gemsPaid() const { return gemsPaid_; }
    double rewardsPaid() const { return rewardsPaid_; }

private:
    double Progress(game::AchievementKey key) const;
    double ClaimReached();

    ShopCatalogue c_;
    double money_ = 0, gemsPaid_ = 0, rewardsPaid_ = 0;
    double score_ = 0, gemsHit_ = 0, targets_ = 0;
    int playerLevel_ = 1;
    std::size_t weaponsBought_ = 0;
    std::set<std::size_t> skinsBought_;
    std::set<std::size_t> claimed_;
};

}  // namespace app
