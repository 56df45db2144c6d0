#include "app/ReportLevels.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include "app/Autoplay.hpp"
#include "app/StopSignal.hpp"

namespace app {

LevelFigures Measure(int level, const std::vector<std::vector<LevelSummary>>& runs) {
    LevelFigures f{.level = level, .runs = static_cast<int>(runs.size())};
    std::map<int, int> failsAt;
    int completedAttempts = 0;
    for (const auto& run : runs) {
        for (const LevelSummary& a : run) {
            ++f.attempts;
            f.meanShots += a.shots;
            f.meanSeconds += a.seconds;
            f.meanGemsHit += a.gems;
            if (a.result == "complete") {
                ++completedAttempts;
                f.meanGems += a.gems;
                f.meanTargets += a.station;
                // The player's level is the level's number, and each target adds it to the score.
                f.score = static_cast<double>(level) * a.station;
            } else {
                ++failsAt[a.station];
                f.meanTargets += a.station - 1;
            }
        }
        if (!run.empty() && run.back().result == "complete") ++f.completions;
    }
    if (f.runs > 0) {
        f.meanShots /= f.runs;
        f.meanSeconds /= f.runs;
        f.meanGemsHit /= f.runs;
        f.meanTargets /= f.runs;
    }
    // Gems become money only with a completed attempt, so the curve counts those.
    if (completedAttempts > 0) f.meanGems /= completedAttempts;
    f.completion = f.attempts > 0 ? static_cast<double>(completedAttempts) / f.attempts : 0.0;
    for (const auto& [station, count] : failsAt)
        if (count > f.topFailCount) f.topFailStation = station, f.topFailCount = count;
    return f;
}

namespace {

using Runs = std::vector<std::vector<LevelSummary>>;

LevelProgress ProgressOf(const LevelFigures& f) {
    return {.paid = f.meanGems, .gemsHit = f.meanGemsHit, .targets = f.meanTargets, .score = f.score};
}

// The plays of one profile (or the survey) at one level with one weapon.
struct Slot {
    enum State : std::uint8_t { ToPlay, Playing, Done };
    std::vector<State> state;
    Runs runs;
    int done = 0;
    LevelProgress seen{};  // of the runs done, once there is one

    explicit Slot(int runs) : state(static_cast<std::size_t>(runs), ToPlay), runs(state.size()) {}
    bool complete() const { return done == static_cast<int>(state.size()); }
    // The runs played so far.
    Runs Finished() const {
        Runs out;
        for (std::size_t i = 0; i < state.size(); ++i)
            if (state[i] == Done) out.push_back(runs[i]);
        return out;
    }
};

class Schedule {
public:
    Schedule(const ReportWork& work, const PlayFunction& play, const LevelDone& done,
             std::vector<ProfileFigures>& profiles)
        : work_(work), play_(play), done_(done), profiles_(profiles) {
        for (std::size_t k = 0; k < profiles_.size(); ++k) {
            Chain& c = chains_.emplace_back(work_.shop);
            c.figures.resize(static_cast<std::size_t>(work_.levels) + 1);
            c.weapon.assign(static_cast<std::size_t>(work_.levels) + 1, 1);
            if (work_.levels > 0) c.visit = c.curve.Visit(1);
        }
        Predict();
    }

    // One worker's loop: plays until every level's figures are out or a stop signal comes.
    void Work() {
        std::unique_lock<std::mutex> hold(lock_);
        while (!Finished() && !StopSignal()) {
            const std::optional<ReportPlay> next = Pick();
            if (!next) {
                // Every play still wanted is under way; one ending may want more.
                changed_.wait_for(hold, std::chrono::milliseconds(100));
                continue;
            }
            const auto run = static_cast<std::size_t>(next->run);
            SlotFor(*next).state[run] = Slot::Playing;
            hold.unlock();
            std::vector<LevelSummary> attempts = play_(*next);
            hold.lock();
            // A play the stop signal cut short is no figure.
            if (StopSignal()) break;
            ++plays_;
            // A guess proved wrong meanwhile may have let its level be given out and forgotten.
            if (Slot* slot = Find(next->profile, next->level, next->weapon)) {
                slot->runs[run] = std::move(attempts);
                slot->state[run] = Slot::Done;
                ++slot->done;
                slot->seen = ProgressOf(Measure(next->level, slot->Finished()));
                Advance();
            }
            changed_.notify_all();
        }
        changed_.notify_all();
    }

    bool Finished() const { return printed_ > work_.levels; }
    int plays() const { return plays_; }

private:
    // One profile's money curve: final up to `next`, guessed from there.
    struct Chain {
        explicit Chain(const ShopCatalogue& shop) : curve(shop) {}
        MoneyCurve curve;  // after the levels before `next`, and `next`'s shop visit
        int next = 1;      // the first level whose figures are not final
        ShopVisit visit;   // at `next`'s start
        std::vector<std::optional<LevelFigures>> figures;  // final, by level, until given out
        std::vector<int> weapon;                           // by level: final up to `next`, then guessed
        LevelProgress last{};                              // of the last final level
    };

    using Key = std::tuple<int, int, int>;  // profile (or kSurvey), level, weapon

    Slot& SlotFor(const ReportPlay& p) {
        const Key key{p.profile, p.level, p.weapon};
        auto it = slots_.find(key);
        if (it == slots_.end())
            it = slots_.emplace(key, Slot(p.profile == ReportPlay::kSurvey ? 1 : work_.runs)).first;
        return it->second;
    }
    Slot* Find(int profile, int level, int weapon) {
        const auto it = slots_.find({profile, level, weapon});
        return it == slots_.end() ? nullptr : &it->second;
    }
    const Slot* Find(int profile, int level, int weapon) const {
        const auto it = slots_.find({profile, level, weapon});
        return it == slots_.end() ? nullptr : &it->second;
    }

    // The first play wanted, lowest level first (the survey first within a level: it is the longest).
    std::optional<ReportPlay> Pick() {
        int from = printed_;
        for (const Chain& c : chains_) from = std::min(from, c.next);
        for (int level = from; level <= work_.levels; ++level) {
            if (level >= printed_) {
                const ReportPlay survey{.level = level, .weapon = SurveyWeapon(level)};
                if (SlotFor(survey).state[0] == Slot::ToPlay) return survey;
            }
            for (std::size_t k = 0; k < chains_.size(); ++k) {
                if (level < chains_[k].next) continue;
                const int weapon = chains_[k].weapon[static_cast<std::size_t>(level)];
                Slot& slot = SlotFor({.level = level, .weapon = weapon, .profile = static_cast<int>(k)});
                for (std::size_t r = 0; r < slot.state.size(); ++r)
                    if (slot.state[r] == Slot::ToPlay)
                        return ReportPlay{.level = level,
                                          .weapon = weapon,
                                          .profile = static_cast<int>(k),
                                          .run = static_cast<int>(r)};
            }
        }
        return std::nullopt;
    }

    // The survey plays with the first profile's weapon.
    int SurveyWeapon(int level) const { return chains_.front().weapon[static_cast<std::size_t>(level)]; }

    // Makes final what the plays so far allow, gives out the final levels in order, guesses again.
    void Advance() {
        for (std::size_t k = 0; k < chains_.size(); ++k) {
            Chain& c = chains_[k];
            while (c.next <= work_.levels) {
                const Slot* slot = Find(static_cast<int>(k), c.next, c.visit.weapon);
                if (!slot || !slot->complete()) break;
                LevelFigures f = Measure(c.next, slot->runs);
                f.boss = work_.bosses[static_cast<std::size_t>(c.next)];
                f.moneyBefore = c.visit.money;
                f.rewards = c.visit.rewards;
                f.bought = c.visit.bought;
                f.weapon = c.visit.weapon;
                f.nextWeapon = c.visit.nextWeapon.id;
                f.nextPrice = c.visit.nextWeapon.price;
                f.skinsOwned = c.visit.skinsOwned;
                f.nextSkin = c.visit.nextSkin.id;
                f.nextSkinPrice = c.visit.nextSkin.price;
                c.last = ProgressOf(f);
                c.curve.Played(c.next, c.last);
                c.figures[static_cast<std::size_t>(c.next)] = std::move(f);
                if (++c.next <= work_.levels) c.visit = c.curve.Visit(c.next);
            }
        }
        GiveOut();
        Predict();
    }

    // Levels whose every profile and survey are final, in order; their plays are forgotten.
    void GiveOut() {
        for (; printed_ <= work_.levels; ++printed_) {
            const auto at = static_cast<std::size_t>(printed_);
            bool ready = true;
            for (const Chain& c : chains_) ready = ready && c.figures[at].has_value();
            if (!ready) return;
            const Slot* survey = Find(ReportPlay::kSurvey, printed_, chains_.front().figures[at]->weapon);
            if (!survey || !survey->complete()) return;
            std::vector<StationWindows> stations;
            for (const LevelSummary& a : survey->runs.front())
                stations.insert(stations.end(), a.windows.begin(), a.windows.end());
            for (std::size_t k = 0; k < chains_.size(); ++k) {
                LevelFigures f = std::move(*chains_[k].figures[at]);
                chains_[k].figures[at].reset();
                f.stations = stations;
                if (done_) done_(k, f);
                profiles_[k].levels.push_back(std::move(f));
            }
            const auto first = slots_.lower_bound({ReportPlay::kSurvey, 0, 0});
            for (auto it = first; it != slots_.end();)
                it = std::get<1>(it->first) <= printed_ ? slots_.erase(it) : std::next(it);
        }
    }

    // Guesses each profile's weapon at the levels ahead of its curve: the curve carried on with the
    // figures of the runs played there so far (with whatever weapon), else with the last level's.
    void Predict() {
        for (std::size_t k = 0; k < chains_.size(); ++k) {
            Chain& c = chains_[k];
            if (c.next > work_.levels) continue;
            MoneyCurve ahead = c.curve;
            LevelProgress guess = c.last;
            for (int level = c.next; level <= work_.levels; ++level) {
                const int weapon = level == c.next ? c.visit.weapon : ahead.Visit(level).weapon;
                c.weapon[static_cast<std::size_t>(level)] = weapon;
                if (const auto seen = Seen(static_cast<int>(k), level, weapon)) guess = *seen;
                ahead.Played(level, guess);
            }
        }
    }

    // The progress the runs of `level` played so far show, those holding `weapon` first.
    std::optional<LevelProgress> Seen(int profile, int level, int weapon) const {
        const Slot* best = Find(profile, level, weapon);
        if (!best || best->done == 0) {
            best = nullptr;
            const auto first = slots_.lower_bound({profile, level, 0});
            for (auto it = first;
                 it != slots_.end() && std::get<0>(it->first) == profile && std::get<1>(it->first) == level;
                 ++it)
                if (it->second.done > 0 && (!best || it->second.done > best->done)) best = &it->second;
        }
        if (!best) return std::nullopt;
        return best->seen;
    }

    const ReportWork& work_;
    const PlayFunction& play_;
    const LevelDone& done_;
    std::vector<ProfileFigures>& profiles_;
    std::vector<Chain> chains_;
    std::map<Key, Slot> slots_;
    int printed_ = 1;  // the first level not yet given out
    int plays_ = 0;
    std::mutex lock_;
    std::condition_variable changed_;
};

}  // namespace

bool PlayLevels(const ReportWork& work, const PlayFunction& play, const LevelDone& done,
                std::vector<ProfileFigures>& profiles, ReportWorkCount* count) {
    Schedule schedule(work, play, done, profiles);
#if defined(__EMSCRIPTEN__)
    const int jobs = 1;  // no threads there
#else
    const int jobs = std::max(1, work.jobs);
#endif
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back([&] { schedule.Work(); });
    schedule.Work();
    for (std::thread& t : threads) t.join();
    if (count)
        *count = {.plays = schedule.plays(),
                  .needed = work.levels * (static_cast<int>(profiles.size()) * work.runs + 1)};
    return schedule.Finished() && !StopSignal();
}

}  // namespace app
