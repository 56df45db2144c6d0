// The balance report: every level played N times by the human-like bot (each run from a save at that
// level, holding the weapon the money curve affords by then), the figures per level, and the levels
// that look out of line. ReportFiles.hpp writes them out. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ClearWindows.hpp"
#include "app/HumanTiming.hpp"

namespace app {

struct ReportOptions {
    int runs = 20;
    std::string out = "report";
    int levels = 0;  // play only the first this many levels (0: all)
    std::uint32_t seed = 1;
    std::string contentDir = RL_CONTENT_DIR;
    // Game seconds a run may spend on one level, retries included: a person may wait as long as they
    // like for a window, so only a bot that never finds one should reach it.
    double levelTimeLimit = 300;
};

struct LevelFigures {
    int level = 0;
    int runs = 0;
    int attempts = 0;
    int completions = 0;     // runs that completed the level
    double completion = 0;   // completed attempts / attempts
    double meanShots = 0;    // per run, retries included
    double meanSeconds = 0;  // per run, retries included
    int topFailStation = 0;  // the station most failures happened at (0: no failure)
    int topFailCount = 0;
    double meanGems = 0;     // per completed attempt (what is paid out)
    double moneyBefore = 0;  // on the money curve, after buying what it could
    int weapon = 1;          // the weapon the runs played with
    int nextWeapon = 0;      // the next on sale (0: none left)
    int nextPrice = 0;
    std::vector<std::string> flags{};        // why the level looks out of line
    std::vector<StationWindows> stations{};  // each station's clear windows, as the perfect bot watched
    // The station whose widest clear window is the narrowest (null without a survey).
    const StationWindows* Tightest() const;
};

struct WeaponPrice {
    int weapon = 0;
    int price = 0;
};

struct BalanceReport {
    int runs = 0;
    std::uint32_t seed = 0;
    HumanStyle style{};
    std::vector<LevelFigures> levels{};
    std::vector<WeaponPrice> prices{};  // weapons 2 and up
};

// Levels whose completion rate falls below the next level's by more than this are flagged.
inline constexpr double kCompletionSlack = 0.05;
// A next weapon out of reach for more than this many levels in a row flags those levels.
inline constexpr int kLevelsWithoutPurchase = 4;

// Adds the flags: completion below the next level's, and long waits for the next weapon.
void FlagOutliers(BalanceReport& report);

// Plays and measures; false (after logging) when the content cannot be played.
bool PlayReport(const ReportOptions& options, BalanceReport& report);

// `rangeline report`: plays, writes DIR/index.html and DIR/levels.csv; the process exit code.
int Report(const ReportOptions& options);

}  // namespace app
