// The balance report: every level played N times by each player profile (app/PlayerProfiles.hpp; each
// run from a save at that level, holding the weapon that profile's money curve affords by then), the
// figures per level, the shop visits of the money model (app/MoneyCurve.hpp), and the levels that look
// out of line. ReportFiles.hpp writes them out. Called from the main thread; the runs play on `jobs`
// threads, each with its own engine (app/ReportLevels.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ClearWindows.hpp"
#include "app/MoneyCurve.hpp"
#include "app/PlayerProfiles.hpp"

namespace app {

struct ReportOptions {
    int runs = 20;
    std::string out = "report";
    int levels = 0;  // play only the first this many levels (0: all)
    std::uint32_t seed = 1;
    int jobs = 0;  // threads playing the runs side by side (0: every core)
    std::string contentDir = RL_CONTENT_DIR;
    // Game seconds a run may spend on one level, retries included: a person may wait as long as they
    // like for a window, so only a bot that never finds one should reach it.
    double levelTimeLimit = 300;
};

struct LevelFigures {
    int level = 0;
    bool boss = false;  // the level ends on a boss, meant to be a peak of difficulty
    int runs = 0;
    int attempts = 0;
    int completions = 0;     // runs that completed the level
    double completion = 0;   // completed attempts / attempts
    double meanShots = 0;    // per run, retries included
    double meanSeconds = 0;  // per run, retries included
    int topFailStation = 0;  // the station most failures happened at (0: no failure)
    int topFailCount = 0;
    double meanGems = 0;                // per completed attempt (what is paid out)
    double meanGemsHit = 0;             // per run, failed attempts included
    double meanTargets = 0;             // destroyed per run, failed attempts included
    double score = 0;                   // added to the best score by a completed attempt
    double moneyBefore = 0;             // on the money curve, after buying what it could
    double rewards = 0;                 // achievement money claimed at the level's start
    std::vector<std::string> bought{};  // at the level's start
    int weapon = 1;                     // the weapon the runs played with
    int nextWeapon = 0;                 // the next on sale (0: none left)
    int nextPrice = 0;
    int skinsOwned = 0;  // of those on sale
    int nextSkin = 0;    // the cheapest still on sale (0: none left)
    int nextSkinPrice = 0;
    std::vector<std::string> flags{};        // why the level looks out of line
    std::vector<StationWindows> stations{};  // each station's clear windows, as the perfect bot watched
    // The station whose widest clear window is the narrowest (null without a survey).
    const StationWindows* Tightest() const;
};

// One profile's figures, level by level.
struct ProfileFigures {
    PlayerProfile profile{};
    std::vector<LevelFigures> levels{};
};

struct BalanceReport {
    int runs = 0;
    std::uint32_t seed = 0;
    std::vector<ProfileFigures> profiles{};
    std::vector<ShopPrice> weaponPrices{};  // weapons 2 and up
    std::vector<ShopPrice> skinPrices{};    // skins on sale to a fresh player
    double achievementRewards = 0;          // all the goals pay, days played included
};

// Levels whose completion rate falls below the next level's by more than this are flagged, unless
// they end on a boss; a boss level completed more often than the level before it is flagged too.
inline constexpr double kCompletionSlack = 0.05;
// ... and only when chance over the attempts played cannot explain the gap: a one-sided
// two-proportion z-test (pooled) must pass this z. With 20 runs a level's rate moves by about 0.08
// from one report to the next, and a report compares about 200 pairs of neighbours, so a 5 % test
// would flag several noise dips in every report; 2.81 (0.25 %) keeps that to about one report in
// two in the worst case (neighbours truly equal). More runs (--runs) find smaller real dips.
inline constexpr double kDipZ = 2.81;
// With something left to buy, more than this many levels in a row without a purchase are flagged
// over the first kShopRampLevels levels, and more than kLaterLevelsWithoutPurchase anywhere: the shop
// is quick to begin with and spreads its last items over the rest of the game.
inline constexpr int kLevelsWithoutPurchase = 2;
inline constexpr int kShopRampLevels = 20;
inline constexpr int kLaterLevelsWithoutPurchase = 12;
// A report of the whole game (this many levels or more) wants the last weapon bought between these
// levels and the last skin within the last kLastSkinWithin levels.
inline constexpr int kWholeGameLevels = 80;
inline constexpr int kLastWeaponFrom = 60, kLastWeaponTo = 80;
inline constexpr int kLastSkinWithin = 15;
// The first skin is to be bought by this level's start.
inline constexpr int kFirstSkinBy = 4;

// Adds the flags to each profile's levels: completion below the next level's (a boss excepted), a boss
// easier than the level before, long waits for a new item, no skin by kFirstSkinBy, skins still on
// sale at the last level, and over the whole game a last weapon or a last skin out of its place.
void FlagOutliers(BalanceReport& report);

struct LevelSummary;

// The perfect bot plays `level` once from a save there holding `weapon`, watching each station first:
// its attempts, the last one's windows being the stations' clear windows.
std::vector<LevelSummary> PlayPerfectly(const ReportOptions& options, int level, int weapon);

// Plays and measures; false (after logging) when the content cannot be played.
bool PlayReport(const ReportOptions& options, BalanceReport& report);

// `rangeline report`: plays, writes DIR/index.html and DIR/levels.csv; the process exit code.
int Report(const ReportOptions& options);

}  // namespace app
