#include "app/HumanTiming.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// Nobody reacts faster than about a tenth of a second.
constexpr double kFastestReaction = 0.1;
// Repeats a person follows lie between these lengths.
constexpr double kShortestPeriod = 0.3, kLongestPeriod = 4.0;
// How long a thing must be seen repeating before its rhythm is trusted.
constexpr double kWatch = 1.5;
// How unlike two turns of a thing's pattern may be, against the time it spends in its rarer state.
constexpr double kUnlike = 0.1;
// A window this wide is taken when it comes; narrower ones only when none wider is in sight.
constexpr double kComfortable = 0.2;
// What a person keeps in mind.
constexpr double kMemory = 10.0;
}  // namespace

void HumanTiming::Forget() {
    samples_ = 0;
    watchedFor_ = 0;
    noTarget_.clear();
    obstacles_.clear();
    openedAt_.reset();
    reaction_ = -1;
}

void HumanTiming::See(double now, bool target, const std::vector<const void*>& inTheWay) {
    if (samples_ == 0) firstAt_ = now;
    if (samples_ == 1) step_ = now - firstAt_;
    ++samples_;
    ++watchedFor_;
    noTarget_.push_back(!target);
    for (const void* id : inTheWay) obstacles_.try_emplace(id, Track(samples_ - 1, false));
    for (auto& [id, track] : obstacles_)
        track.push_back(std::find(inTheWay.begin(), inTheWay.end(), id) != inTheWay.end());
    Trim();
    const bool clear = target && inTheWay.empty();
    if (clear && !openedAt_) openedAt_ = now;
    if (!clear) openedAt_.reset();
}

// Keeps the last kMemory seconds, dropping a quarter at a time.
void HumanTiming::Trim() {
    if (step_ <= 0 || static_cast<double>(samples_) * step_ <= kMemory) return;
    const auto drop = static_cast<std::ptrdiff_t>(samples_ / 4);
    noTarget_.erase(noTarget_.begin(), noTarget_.begin() + drop);
    for (auto& [id, track] : obstacles_) track.erase(track.begin(), track.begin() + drop);
    samples_ -= static_cast<std::size_t>(drop);
    firstAt_ += static_cast<double>(drop) * step_;
}

// The shortest repeat of `track` in samples (longer ones are its multiples); 0 for a thing that never
// changes (it keeps doing what it did), -1 while no rhythm is clear.
int HumanTiming::PeriodOf(const Track& track, int watch, int shortest, int longest) {
    if (std::all_of(track.begin(), track.end(), [&](bool b) { return b == track.front(); })) return 0;
    const int n = static_cast<int>(track.size());
    longest = std::min(longest, n - watch);
    // blockedBefore[i]: samples in the way among the first i.
    std::vector<int> blockedBefore(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) blockedBefore[i + 1] = blockedBefore[i] + (track[i] ? 1 : 0);
    for (int lag = shortest; lag <= longest; ++lag) {
        // Mismatches are weighed against the rarer state, so a thing mostly out of the way does not
        // look regular at every lag.
        const int blocked = blockedBefore[n] - blockedBefore[lag];
        const int rarer = std::min(blocked, n - lag - blocked);
        if (rarer <= 0) continue;
        const double allowed = kUnlike * rarer;
        int differ = 0;
        for (int i = lag; i < n && differ <= allowed; ++i) differ += track[i] != track[i - lag] ? 1 : 0;
        if (differ <= allowed) return lag;
    }
    return -1;
}

double HumanTiming::Reaction() {
    if (reaction_ < 0) {
        std::normal_distribution<double> reaction(style_.reactionMean, style_.reactionSpread);
        reaction_ = std::max(kFastestReaction, reaction(random_));
    }
    return reaction_;
}

// The middle of the first comfortable window the rhythms promise from a reaction time on (else the
// widest in sight); nullopt when one thing's rhythm is not known yet or no window comes.
std::optional<double> HumanTiming::Predicted(double now, double reaction) {
    const int watch = static_cast<int>(kWatch / step_);
    const int shortest = static_cast<int>(kShortestPeriod / step_);
    const int longest = static_cast<int>(kLongestPeriod / step_);
    struct Known {
        const Track* track;
        int period;
    };
    std::vector<const Track*> tracks{&noTarget_};
    for (const auto& [id, track] : obstacles_) tracks.push_back(&track);
    periods_.clear();
    for (const Track* t : tracks) periods_.push_back(PeriodOf(*t, watch, shortest, longest));
    std::vector<Known> known;
    int span = 1;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        if (periods_[k] < 0) return std::nullopt;
        known.push_back({tracks[k], periods_[k]});
        span = std::max(span, periods_[k]);
    }
    const int n = static_cast<int>(samples_);
    const int from = static_cast<int>(std::ceil((now - firstAt_ + reaction) / step_));
    // What a thing will do at sample i: what it did whole turns before (or, never changing, now).
    const auto blocked = [&](const Known& k, int i) {
        if (k.period == 0) return static_cast<bool>(k.track->back());
        int j = i;
        while (j >= n) j -= k.period;
        return static_cast<bool>((*k.track)[j]);
    };
    // Several rhythms meet in a longer one: look as far ahead as memory reaches.
    span = std::max(span, static_cast<int>(kMemory / step_));
    const int comfortable = static_cast<int>(std::ceil(kComfortable / step_));
    int bestStart = -1, bestLength = 0, start = -1;
    for (int i = from; i <= from + span && bestLength < comfortable; ++i) {
        const bool clear = i < from + span && std::none_of(known.begin(), known.end(),
                                                           [&](const Known& k) { return blocked(k, i); });
        if (clear && start < 0) start = i;
        // A long window is aimed at near its start, a comfortable margin in.
        const bool longEnough = clear && start >= 0 && i - start + 1 >= 2 * comfortable;
        if ((!clear || longEnough) && start >= 0) {
            const int length = i - start + (clear ? 1 : 0);
            if (length > bestLength) bestStart = start, bestLength = length;
            start = -1;
        }
    }
    if (bestStart < 0) return std::nullopt;
    return firstAt_ + (bestStart + bestLength / 2.0) * step_;
}

std::optional<double> HumanTiming::Decide(double now) {
    if (samples_ < 2) return std::nullopt;
    const double reaction = Reaction();
    std::normal_distribution<double> jitter(0.0, style_.jitter);
    // With things moving across the line, an open window may be about to close: a person waits to
    // learn their rhythm, and only after a long wait without one takes what they see.
    const double watched = static_cast<double>(watchedFor_) * step_;
    std::optional<double> at;
    if (const auto middle = Predicted(now, reaction)) {
        at = std::max(now, *middle + jitter(random_));
    } else if (openedAt_ && now - *openedAt_ >= reaction && (obstacles_.empty() || watched >= kMemory / 2)) {
        at = now + std::abs(jitter(random_));
    }
    if (at) reaction_ = -1;
    return at;
}

}  // namespace app
