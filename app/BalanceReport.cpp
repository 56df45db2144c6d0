#include "app/BalanceReport.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "app/Autoplay.hpp"
#include "app/Recording.hpp"
#include "app/ReportFiles.hpp"
#include "app/RunFolder.hpp"
#include "app/StopSignal.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/services/Clock.hpp"
#include "platform/services/InterstitialService.hpp"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Every run opens on the same day, so daily rewards cannot tilt the figures.
const platform::DateTime kReportDay = platform::DateTime::Local(2024, 5, 1, 12);

struct Catalogue {
    int levels = 0;
    std::vector<WeaponPrice> prices;
};

// The level count and the weapon prices, as the start scene holds them.
bool ReadCatalogue(const ReportOptions& o, Catalogue& c) {
    const RunFolder dir = RunFolder::Temporary("rangeline-report");
    if (!dir.ok()) return false;
    platform::Engine engine({.headless = true, .dataDir = dir.path(), .contentDir = o.contentDir});
    if (!engine.world().LoadSceneNow("Scenes/Start")) return false;
    // The level scene joins a few frames after the start scene.
    const game::LevelManager* levels = nullptr;
    const game::WeaponsManager* weapons = nullptr;
    for (int frame = 0; frame < 600 && !(levels && weapons); ++frame) {
        engine.Step(kDt);
        levels = game::LevelManager::In(engine.world());
        weapons = game::WeaponsManager::In(engine.world());
    }
    if (!levels || !weapons) {
        spdlog::error("report: the start scene has no LevelManager or WeaponsManager");
        return false;
    }
    c.levels = static_cast<int>(levels->levelRoots.size()) - 1;
    for (std::size_t i = 2; i < weapons->weaponConfig.size(); ++i)
        c.prices.push_back({static_cast<int>(i), weapons->weaponConfig[i].unlockCost});
    return c.levels > 0;
}

// Long enough to see the patterns of a station's obstacles meet again.
constexpr double kSurveySeconds = 15;

// One run of one level: from a save at `level` holding `weapon`, until the level is completed or the
// time limit passes. Without a human style the perfect bot plays, watching each station first.
std::vector<LevelSummary> PlayOnce(const ReportOptions& o, int level, int weapon, std::uint32_t seed,
                                   std::optional<HumanStyle> human) {
    const RunFolder dir = RunFolder::Temporary("rangeline-report");
    if (!dir.ok()) return {};
    game::UserData record = game::UserData::Fresh(kReportDay);
    record.level = level;
    record.gunID = weapon;
    record.unlockedGunIDs.clear();
    for (int w = 1; w <= weapon; ++w) record.unlockedGunIDs.push_back(w);
    if (!game::SaveLoad::Save(record, dir.path())) return {};
    platform::Engine engine(
        {.headless = true, .dataDir = dir.path(), .contentDir = o.contentDir, .seed = seed});
    PinClock(engine, kReportDay.ticks);
    if (!engine.world().LoadSceneNow("Scenes/Start")) return {};
    std::FILE* out = std::tmpfile();
    std::vector<LevelSummary> attempts;
    {
        const double limit = human ? o.levelTimeLimit : o.levelTimeLimit + 20 * kSurveySeconds;
        Autoplay bot(engine, {.stopAfterLevel = true,
                              .levelTimeLimit = limit,
                              .surveySeconds = human ? 0 : kSurveySeconds,
                              .out = out ? out : stdout,
                              .human = human});
        const int frames = static_cast<int>((limit + 40) / kDt);
        for (int i = 0; i < frames && !bot.finished() && !StopSignal(); ++i) {
            engine.Step(kDt);
            bot.AfterStep();
        }
        attempts = bot.summaries();
    }
    if (out) std::fclose(out);
    return attempts;
}

LevelFigures Measure(int level, const std::vector<std::vector<LevelSummary>>& runs) {
    LevelFigures f{.level = level, .runs = static_cast<int>(runs.size())};
    std::map<int, int> failsAt;
    int completedAttempts = 0;
    for (const auto& run : runs) {
        for (const LevelSummary& a : run) {
            ++f.attempts;
            f.meanShots += a.shots;
            f.meanSeconds += a.seconds;
            if (a.result == "complete") {
                ++completedAttempts;
                f.meanGems += a.gems;
            } else {
                ++failsAt[a.station];
            }
        }
        if (!run.empty() && run.back().result == "complete") ++f.completions;
    }
    if (f.runs > 0) {
        f.meanShots /= f.runs;
        f.meanSeconds /= f.runs;
    }
    // Gems become money only with a completed attempt, so the curve counts those.
    if (completedAttempts > 0) f.meanGems /= completedAttempts;
    f.completion = f.attempts > 0 ? static_cast<double>(completedAttempts) / f.attempts : 0.0;
    for (const auto& [station, count] : failsAt)
        if (count > f.topFailCount) f.topFailStation = station, f.topFailCount = count;
    return f;
}

}  // namespace

const StationWindows* LevelFigures::Tightest() const {
    const auto narrower = [](const StationWindows& a, const StationWindows& b) {
        return a.widest < b.widest;
    };
    const auto it = std::min_element(stations.begin(), stations.end(), narrower);
    return it == stations.end() ? nullptr : &*it;
}

void FlagOutliers(BalanceReport& r) {
    for (std::size_t i = 0; i + 1 < r.levels.size(); ++i) {
        const LevelFigures& next = r.levels[i + 1];
        if (r.levels[i].completion + kCompletionSlack < next.completion)
            r.levels[i].flags.push_back("completed less often than level " + std::to_string(next.level));
    }
    // A run of levels on which the same next weapon stays out of reach.
    std::size_t from = 0;
    for (std::size_t i = 1; i <= r.levels.size(); ++i) {
        const bool same = i < r.levels.size() && r.levels[i].nextWeapon != 0 &&
                          r.levels[i].nextWeapon == r.levels[from].nextWeapon;
        if (same) continue;
        const auto length = static_cast<int>(i - from);
        if (r.levels[from].nextWeapon != 0 && length > kLevelsWithoutPurchase)
            for (std::size_t k = from; k < i; ++k)
                r.levels[k].flags.push_back("weapon " + std::to_string(r.levels[from].nextWeapon) +
                                            " out of reach for " + std::to_string(length) + " levels");
        from = i;
    }
}

bool PlayReport(const ReportOptions& o, BalanceReport& report) {
    Catalogue catalogue;
    if (!ReadCatalogue(o, catalogue)) return false;
    report = {.runs = o.runs, .seed = o.seed, .style = HumanStyle{}, .prices = catalogue.prices};
    const int levels = o.levels > 0 ? std::min(o.levels, catalogue.levels) : catalogue.levels;
    double money = game::UserData{}.money;
    int weapon = 1;
    for (int level = 1; level <= levels; ++level) {
        // The curve's player buys the next weapon as soon as the money reaches it.
        for (const WeaponPrice& p : catalogue.prices)
            if (p.weapon == weapon + 1 && money >= p.price) money -= p.price, weapon = p.weapon;
        std::vector<std::vector<LevelSummary>> runs;
        for (int run = 0; run < o.runs && !StopSignal(); ++run)
            runs.push_back(
                PlayOnce(o, level, weapon, o.seed + static_cast<std::uint32_t>(level * 1000 + run),
                         HumanStyle{.seed = o.seed + static_cast<std::uint32_t>(level * 1000 + run)}));
        LevelFigures f = Measure(level, runs);
        for (const LevelSummary& a : PlayOnce(o, level, weapon, o.seed, std::nullopt))
            f.stations.insert(f.stations.end(), a.windows.begin(), a.windows.end());
        // A stop signal ends the runs at their next frame; figures cut short are not a report.
        if (StopSignal()) return false;
        f.moneyBefore = money;
        f.weapon = weapon;
        for (const WeaponPrice& p : catalogue.prices)
            if (p.weapon == weapon + 1) f.nextWeapon = p.weapon, f.nextPrice = p.price;
        money += f.meanGems;
        const StationWindows* tight = f.Tightest();
        std::printf(
            "report: level %d: %d of %d runs completed, %.0f%% of attempts, %.1f shots, %.1f s, tightest "
            "station %d: widest window %.0f ms\n",
            level, f.completions, f.runs, 100 * f.completion, f.meanShots, f.meanSeconds,
            tight ? tight->station : 0, tight ? 1000 * tight->widest : 0.0);
        std::fflush(stdout);
        report.levels.push_back(std::move(f));
    }
    FlagOutliers(report);
    return true;
}

int Report(const ReportOptions& o) {
    // Hundreds of runs: by default only their problems are worth a log line.
    if (spdlog::get_level() == spdlog::level::info) spdlog::set_level(spdlog::level::warn);
    // A folder the report cannot go to is found before the runs, not after them.
    if (const auto problem = CheckReportFolder(o.out)) {
        spdlog::error("report: {}", *problem);
        return 1;
    }
    // A stop signal ends the runs through their clean-up, so no temporary folder is left behind.
    CatchStopSignals();
    BalanceReport report;
    if (!PlayReport(o, report)) {
        if (const int sig = StopSignal()) {
            spdlog::warn("report: stopped by signal {}; {} keeps the report it had", sig, o.out);
            return 128 + sig;
        }
        return 1;
    }
    std::string error;
    if (!WriteReport(report, o.out, error)) {
        spdlog::error("report: {}", error);
        return 1;
    }
    std::printf("report: %s/index.html and %s/levels.csv\n", o.out.c_str(), o.out.c_str());
    return 0;
}

}  // namespace app
