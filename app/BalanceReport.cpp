#include "app/BalanceReport.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "app/Autoplay.hpp"
#include "app/CoreCount.hpp"
#include "app/ProgressLine.hpp"
#include "app/Recording.hpp"
#include "app/ReportFiles.hpp"
#include "app/ReportLevels.hpp"
#include "app/RunFolder.hpp"
#include "app/StopSignal.hpp"
#include "game/achievements/AchievementManager.hpp"
#include "game/data/SaveLoad.hpp"
#include "game/data/UserData.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "game/targets/Target.hpp"
#include "game/targets/TargetItemButton.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/InterstitialService.hpp"
#include "platform/codec/DateTime.hpp"
#include "platform/content/SceneLoader.hpp"
#include "platform/core/SceneComponents.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/run/Clock.hpp"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Parses = std::shared_ptr<platform::SharedParses>;
// Every run opens on the same day, so daily rewards cannot tilt the figures.
const platform::DateTime kReportDay = platform::DateTime::Local(2024, 5, 1, 12);

struct Catalogue {
    int levels = 0;
    std::vector<bool> bosses;  // by level root
    ShopCatalogue shop;
};

// The level count, the weapon and skin prices and the goals, as the start scene holds them.
bool ReadCatalogue(const ReportOptions& o, const Parses& parses, Catalogue& c) {
    const RunFolder dir = RunFolder::Temporary("rangeline-report");
    if (!dir.ok()) return false;
    platform::Engine engine(
        {.headless = true, .dataDir = dir.path(), .scratchData = true, .contentDir = o.contentDir});
    platform::ShareParsedFiles(engine.world(), parses);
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
    for (const auto& root : levels->levelRoots) {
        bool boss = false;
        // Roots stand unbuilt until played; the catalogue needs each one's stations.
        if (root) root->gameObject().BuildPendingChildren();
        if (root)
            for (const game::Target* t : root->gameObject().GetComponentsInChildren<game::Target>(true))
                boss = boss || (t->isFinal && t->isBoss);
        c.bosses.push_back(boss);
    }
    const game::UserData fresh;
    c.shop.startMoney = fresh.money;
    c.shop.startDays = fresh.dayPlayed;
    for (std::size_t i = 2; i < weapons->weaponConfig.size(); ++i)
        c.shop.weapons.push_back({static_cast<int>(i), weapons->weaponConfig[i].unlockCost});
    const auto owned = [&](int skin) {
        return std::find(fresh.unlockedTargetIDs.begin(), fresh.unlockedTargetIDs.end(), skin) !=
               fresh.unlockedTargetIDs.end();
    };
    for (const game::TargetItemButton* b :
         platform::ComponentsInWorld<game::TargetItemButton>(engine.world()))
        if (!owned(b->targetID)) c.shop.skins.push_back({b->targetID, b->cost});
    for (const game::AchievementManager* a :
         platform::ComponentsInWorld<game::AchievementManager>(engine.world()))
        for (const game::AchievementItemData& d : a->allData)
            c.shop.goals.push_back({d.keyToWatch, d.goalToReach, d.reward});
    return c.levels > 0;
}

// Long enough to see the patterns of a station's obstacles meet again.
constexpr double kSurveySeconds = 15;

// One run of one level: from a save at `level` holding `weapon`, until the level is completed or the
// time limit passes. Without a human style the perfect bot plays, watching each station first.
std::vector<LevelSummary> PlayOnce(const ReportOptions& o, const Parses& parses, int level, int weapon,
                                   std::uint32_t seed, std::optional<HumanStyle> human) {
    const RunFolder dir = RunFolder::Temporary("rangeline-report");
    if (!dir.ok()) return {};
    game::UserData record = game::UserData::Fresh(kReportDay);
    record.level = level;
    record.gunID = weapon;
    record.unlockedGunIDs.clear();
    for (int w = 1; w <= weapon; ++w) record.unlockedGunIDs.push_back(w);
    if (!game::SaveLoad::Save(record, dir.path(), platform::files::Durability::Scratch)) return {};
    platform::Engine engine({.headless = true,
                             .dataDir = dir.path(),
                             .scratchData = true,
                             .contentDir = o.contentDir,
                             .seed = seed});
    PinClock(engine, kReportDay.ticks);
    platform::ShareParsedFiles(engine.world(), parses);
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

}  // namespace

// Points into the stations vector, so the result holds only while that vector is unchanged. On a
// tie the first entry wins.
const StationWindows* LevelFigures::Tightest() const {
    const auto narrower = [](const StationWindows& a, const StationWindows& b) {
        return a.widest < b.widest;
    };
    const auto it = std::min_element(stations.begin(), stations.end(), narrower);
    return it == stations.end() ? nullptr : &*it;
}

namespace {

// The level whose shop visit bought the last of `kind` ("weapon", "skin"), or null.
LevelFigures* LastBought(std::vector<LevelFigures>& levels, const std::string& kind) {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        for (const std::string& b : it->bought)
            if (b.rfind(kind + " ", 0) == 0) return &*it;
    return nullptr;
}

void FlagLastItems(std::vector<LevelFigures>& levels) {
    LevelFigures& end = levels.back();
    LevelFigures* weapon = LastBought(levels, "weapon");
    if (end.nextWeapon == 0 && weapon && (weapon->level < kLastWeaponFrom || weapon->level > kLastWeaponTo))
        weapon->flags.push_back("the last weapon comes at level " + std::to_string(weapon->level) +
                                ", not within " + std::to_string(kLastWeaponFrom) + " to " +
                                std::to_string(kLastWeaponTo));
    LevelFigures* skin = LastBought(levels, "skin");
    if (end.nextSkin == 0 && skin && skin->level <= end.level - kLastSkinWithin)
        skin->flags.push_back("the last skin comes at level " + std::to_string(skin->level) +
                              ", long before the end");
}

// `lower` is completed less often than `higher` by more than the slack and by more than chance over
// their attempts explains.
bool ClearlyLessOften(const LevelFigures& lower, const LevelFigures& higher) {
    if (lower.completion + kCompletionSlack >= higher.completion) return false;
    const double n1 = lower.attempts, n2 = higher.attempts;
    if (n1 <= 0 || n2 <= 0) return false;
    const double pooled = (lower.completion * n1 + higher.completion * n2) / (n1 + n2);
    const double spread = std::sqrt(pooled * (1 - pooled) * (1 / n1 + 1 / n2));
    return (higher.completion - lower.completion) > kDipZ * spread;
}

void FlagLevels(std::vector<LevelFigures>& levels) {
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const LevelFigures& next = levels[i + 1];
        if (!levels[i].boss && ClearlyLessOften(levels[i], next))
            levels[i].flags.push_back("completed less often than level " + std::to_string(next.level));
    }
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const LevelFigures& before = levels[i - 1];
        if (levels[i].boss && !before.boss && ClearlyLessOften(before, levels[i]))
            levels[i].flags.push_back("boss completed more often than level " + std::to_string(before.level));
    }
    // A run of levels with something on sale and nothing bought.
    std::size_t from = 0;
    for (std::size_t i = 0; i <= levels.size(); ++i) {
        const bool waiting = i < levels.size() && levels[i].bought.empty() &&
                             (levels[i].nextWeapon != 0 || levels[i].nextSkin != 0);
        if (waiting) continue;
        const auto length = static_cast<int>(i - from);
        int early = 0;
        for (std::size_t k = from; k < i; ++k) early += levels[k].level <= kShopRampLevels ? 1 : 0;
        if (early > kLevelsWithoutPurchase || length > kLaterLevelsWithoutPurchase)
            for (std::size_t k = from; k < i; ++k)
                levels[k].flags.push_back("nothing new affordable for " + std::to_string(length) + " levels");
        from = i + 1;
    }
    if (static_cast<int>(levels.size()) >= kWholeGameLevels) FlagLastItems(levels);
    for (LevelFigures& l : levels)
        if (l.level == kFirstSkinBy && l.skinsOwned == 0)
            l.flags.push_back("no skin affordable by level " + std::to_string(kFirstSkinBy));
    if (!levels.empty() && levels.back().nextSkin != 0)
        levels.back().flags.push_back("skins still on sale at the last level");
}

}  // namespace

std::vector<LevelSummary> PlayPerfectly(const ReportOptions& o, int level, int weapon) {
    // The generator changes the content between plays: nothing parsed is kept for the next.
    return PlayOnce(o, nullptr, level, weapon, o.seed, std::nullopt);
}

void FlagOutliers(BalanceReport& r) {
    for (ProfileFigures& p : r.profiles) FlagLevels(p.levels);
}

bool PlayReport(const ReportOptions& o, BalanceReport& report) {
    // Every play builds its scenes from the same files: they are parsed once for the whole report.
    const Parses parses = platform::MakeSharedParses();
    Catalogue catalogue;
    if (!ReadCatalogue(o, parses, catalogue)) return false;
    report = {.runs = o.runs,
              .seed = o.seed,
              .weaponPrices = catalogue.shop.weapons,
              .skinPrices = catalogue.shop.skins};
    for (const MoneyGoal& g : catalogue.shop.goals) report.achievementRewards += g.reward;
    std::vector<HumanStyle> styles;
    for (const PlayerProfile& p : kPlayerProfiles) {
        report.profiles.push_back({.profile = p});
        styles.push_back(p.style);
    }
    const ReportWork work{.levels = o.levels > 0 ? std::min(o.levels, catalogue.levels) : catalogue.levels,
                          .runs = o.runs,
                          .jobs = o.jobs > 0 ? o.jobs : CoreCount(),
                          .shop = catalogue.shop,
                          .bosses = catalogue.bosses};
    const PlayFunction play = [&](const ReportPlay& p) {
        if (p.profile == ReportPlay::kSurvey)
            return PlayOnce(o, parses, p.level, p.weapon, o.seed, std::nullopt);
        const std::uint32_t seed = o.seed + static_cast<std::uint32_t>(p.level * 1000 + p.run);
        HumanStyle style = styles[static_cast<std::size_t>(p.profile)];
        style.seed = seed;
        return PlayOnce(o, parses, p.level, p.weapon, seed, style);
    };
    ProgressLine progress("report", work.levels * static_cast<int>(kPlayerProfiles.size()));
    const LevelDone done = [&](std::size_t profile, const LevelFigures& f) {
        const StationWindows* tight = f.Tightest();
        std::printf(
            "report: %s, level %d: %d of %d runs completed, %.0f%% of attempts, %.1f shots, %.1f s, "
            "tightest station %d: widest window %.0f ms, money %.1f\n",
            std::string(kPlayerProfiles[profile].id).c_str(), f.level, f.completions, f.runs,
            100 * f.completion, f.meanShots, f.meanSeconds, tight ? tight->station : 0,
            tight ? 1000 * tight->widest : 0.0, f.moneyBefore);
        std::fflush(stdout);
        progress.Done();
    };
    ReportWorkCount count;
    const bool played = PlayLevels(work, play, done, report.profiles, &count);
    progress.End();
    // A stop signal ends the runs at their next frame; figures cut short are not a report.
    if (!played) return false;
    // Beside the progress: how much the plays ahead of the money curve cost.
    std::fprintf(stderr,
                 "report: %d plays, %d of them ahead of the money curve with a weapon it did not afford\n",
                 count.plays, count.plays - count.needed);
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
