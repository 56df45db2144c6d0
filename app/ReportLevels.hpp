// The report's plays, on worker threads: every level played `runs` times by each profile, with the
// weapon that profile's money curve affords by then, and once by the perfect bot watching each station.
// The curve needs the figures of every level before, so the levels ahead of it are played with the
// weapon it is predicted to afford (from the money of the runs seen so far) and played again with the
// right one when that was wrong. The figures are those of the levels played one after another, whatever
// the number of jobs and the order the plays end in. Called from the main thread, which plays too.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/BalanceReport.hpp"
#include "app/MoneyCurve.hpp"

namespace app {

struct LevelSummary;

// One play: a profile's run of a level holding a weapon, or the survey of that level.
struct ReportPlay {
    static constexpr int kSurvey = -1;
    int level = 0;
    int weapon = 1;
    int profile = kSurvey;  // into the profiles given to PlayLevels, or kSurvey: the perfect bot
    int run = 0;
};
// Any thread; plays with equal fields must give equal attempts.
using PlayFunction = std::function<std::vector<LevelSummary>(const ReportPlay&)>;
// A level's figures, final: called in level order, and within a level in profile order.
using LevelDone = std::function<void(std::size_t profile, const LevelFigures&)>;

struct ReportWork {
    int levels = 0;
    int runs = 1;
    int jobs = 1;  // threads, the calling one included
    ShopCatalogue shop{};
    std::vector<bool> bosses{};  // by level root
};

struct ReportWorkCount {
    int plays = 0;   // made
    int needed = 0;  // of those, the ones the figures were made of; the rest had a weapon guessed wrong
};

// Fills each profile's levels. False when a stop signal ended the plays first.
bool PlayLevels(const ReportWork& work, const PlayFunction& play, const LevelDone& done,
                std::vector<ProfileFigures>& profiles, ReportWorkCount* count = nullptr);

// A level's figures from its runs (the attempts of each).
LevelFigures Measure(int level, const std::vector<std::vector<LevelSummary>>& runs);

}  // namespace app
