/*
 * Simulates a purse over a run of levels. The caller alternates Visit before a level, which claims
 * rewards and spends, with Played after it, which adds gems and progress; goals reached in Played
 * are paid at the next Visit. Bought skins and claimed goals are remembered by index, so their
 * lists must keep their order after the constructor.
 */
#include "app/MoneyCurve.hpp"

#include <algorithm>
#include <utility>

namespace app {

// The start money is read from c_ because the parameter has been moved from by then; c_ is
// declared first, so it is ready.
MoneyCurve::MoneyCurve(ShopCatalogue catalogue) : c_(std::move(catalogue)), money_(c_.startMoney) {
    std::stable_sort(c_.skins.begin(), c_.skins.end(),
                     [](const ShopPrice& a, const ShopPrice& b) { return a.price < b.price; });
}

double MoneyCurve::Progress(game::AchievementKey key) const {
    switch (key) {
        case game::AchievementKey::Score:
            return score_;
        case game::AchievementKey::Level:
            return playerLevel_;
        case game::AchievementKey::Gem:
            return gemsHit_;
        case game::AchievementKey::Day:
            return c_.startDays;
        case game::AchievementKey::Target:
            return targets_;
    }
    return 0;
}

double MoneyCurve::ClaimReached() {
    double claimed = 0;
    for (std::size_t i = 0; i < c_.goals.size(); ++i) {
        const MoneyGoal& g = c_.goals[i];
        // A goal pays once, at the first visit that finds its progress at or above the mark.
        if (claimed_.count(i) || Progress(g.key) < g.goal) continue;
        claimed_.insert(i);
        claimed += g.reward;
    }
    return claimed;
}

ShopVisit MoneyCurve::Visit(int level) {
    playerLevel_ = level;
    ShopVisit v;
    v.rewards = ClaimReached();
    money_ += v.rewards;
    rewardsPaid_ += v.rewards;
    // Weapons first, each as soon as it is affordable; skins with what is left, cheapest first.
    while (weaponsBought_ < c_.weapons.size() && money_ >= c_.weapons[weaponsBought_].price) {
        money_ -= c_.weapons[weaponsBought_].price;
        v.bought.push_back("weapon " + std::to_string(c_.weapons[weaponsBought_].id));
        ++weaponsBought_;
    }
    for (std::size_t i = 0; i < c_.skins.size(); ++i) {
        // With 400 left and skins at 150, 200 and 300, the first two are bought and 50 remains.
        if (skinsBought_.count(i) || money_ < c_.skins[i].price) continue;
        money_ -= c_.skins[i].price;
        skinsBought_.insert(i);
        v.bought.push_back("skin " + std::to_string(c_.skins[i].id));
    }
    v.money = money_;
    v.weapon = weaponsBought_ > 0 ? c_.weapons[weaponsBought_ - 1].id : 1;
    v.skinsOwned = static_cast<int>(skinsBought_.size());
    if (weaponsBought_ < c_.weapons.size()) v.nextWeapon = c_.weapons[weaponsBought_];
    // Id 0 means none found yet, and stays when every skin is owned.
    for (std::size_t i = 0; i < c_.skins.size() && v.nextSkin.id == 0; ++i)
        if (!skinsBought_.count(i)) v.nextSkin = c_.skins[i];
    return v;
}

void MoneyCurve::Played(int level, const LevelProgress& p) {
    money_ += p.paid;
    gemsPaid_ += p.paid;
    gemsHit_ += p.gemsHit;
    targets_ += p.targets;
    score_ += p.score;
    playerLevel_ = level + 1;
}

}  // namespace app
