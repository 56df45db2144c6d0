#include "app/HumanTiming.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// Nobody reacts faster than about a tenth of a second.
constexpr double kFastestReaction = 0.1;
// Repeats a person follows lie between these lengths.
constexpr double kShortestPeriod = 0.3, kLongestPeriod = 6.0;
// How long a thing must be seen repeating before its rhythm is trusted.
constexpr double kWatch = 1.5;
// How unlike two turns of a thing's pattern may be: mismatched samples per change of state.
constexpr double kUnlike = 0.75;
// A window this wide is taken when it comes; narrower ones only when none wider is in sight.
constexpr double kComfortable = 0.2;
// What a person keeps in mind.
constexpr double kMemory = 10.0;
}  // namespace

void HumanTiming::Track::Push(bool value) {
    const std::size_t i = samples_.size();
    const std::uint8_t v = value ? 1 : 0;
    samples_.push_back(v);
    changesBefore_.push_back(changesBefore_.back() + (i > 0 && v != samples_[i - 1] ? 1 : 0));
    const std::size_t lags = std::min(differ_.size() - 1, i);
    const std::uint8_t* now = samples_.data() + i;
    int* differ = differ_.data();
    for (std::size_t lag = 1; lag <= lags; ++lag)
        differ[lag] += now[-static_cast<std::ptrdiff_t>(lag)] != v ? 1 : 0;
}

void HumanTiming::Track::DropFront(std::size_t count) {
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count));
    Rebuild();
}

void HumanTiming::Track::CountLags(int lags) {
    if (static_cast<int>(differ_.size()) - 1 == lags) return;
    differ_.assign(static_cast<std::size_t>(std::max(lags, 0)) + 1, 0);
    Rebuild();
}

void HumanTiming::Track::Rebuild() {
    std::vector<std::uint8_t> samples;
    samples.swap(samples_);
    samples_.reserve(samples.size());
    changesBefore_.assign(1, 0);
    std::fill(differ_.begin(), differ_.end(), 0);
    for (const std::uint8_t b : samples) Push(b != 0);
}

void HumanTiming::Forget() {
    samples_ = 0;
    watchedFor_ = 0;
    noTarget_ = Track();
    obstacles_.clear();
    moving_.clear();
    openedAt_.reset();
    reaction_ = -1;
}

void HumanTiming::See(double now, bool target, const std::vector<const void*>& inTheWay,
                      const std::vector<const void*>& moving) {
    if (samples_ == 0) firstAt_ = now;
    if (samples_ == 1) step_ = now - firstAt_;
    ++samples_;
    ++watchedFor_;
    // Rhythms are read at lags up to the longest a person follows, in samples, once a frame's length is
    // known.
    const int lags = step_ > 0 ? static_cast<int>(std::lround(kLongestPeriod / step_)) : 0;
    noTarget_.CountLags(lags);
    noTarget_.Push(!target);
    for (const void* id : inTheWay) obstacles_.try_emplace(id, Track(samples_ - 1, false));
    for (const void* id : moving) {
        obstacles_.try_emplace(id, Track(samples_ - 1, false));
        moving_.insert(id);
    }
    for (auto& [id, track] : obstacles_) {
        track.CountLags(lags);
        track.Push(std::find(inTheWay.begin(), inTheWay.end(), id) != inTheWay.end());
    }
    Trim();
    const bool clear = target && inTheWay.empty();
    if (clear && !openedAt_) openedAt_ = now;
    if (!clear) openedAt_.reset();
}

// Keeps the last kMemory seconds, dropping a quarter at a time.
void HumanTiming::Trim() {
    if (step_ <= 0 || static_cast<double>(samples_) * step_ <= kMemory) return;
    const auto drop = static_cast<std::ptrdiff_t>(samples_ / 4);
    noTarget_.DropFront(static_cast<std::size_t>(drop));
    for (auto& [id, track] : obstacles_) track.DropFront(static_cast<std::size_t>(drop));
    samples_ -= static_cast<std::size_t>(drop);
    firstAt_ += static_cast<double>(drop) * step_;
}

// The shortest repeat of `track` in samples (longer ones are its multiples), to a fraction of a
// sample; 0 for a thing that never changes (it keeps doing what it did), -1 while no rhythm is clear.
double HumanTiming::PeriodOf(const Track& track, int watch, int shortest, int longest, int maxTurns) {
    const int n = static_cast<int>(track.size());
    if (track.ChangesBefore(n) == 0) return 0;
    longest = std::min(longest, n - watch);
    // Mismatches of the track against itself `lag` samples on, per change of state compared. A repeat
    // that is no whole number of samples shifts each change by less than a sample, so at the repeat
    // this stays under one; a lag a sample or more off, or no repeat at all, gives a sample or more a
    // change. At least one whole turn must be in sight.
    const auto unlike = [&](int lag) {
        const int changes = track.ChangesBefore(n) - track.ChangesBefore(lag);
        if (changes < 2) return 2.0;
        return static_cast<double>(track.Differ(lag)) / changes;
    };
    int lag = shortest;
    while (lag <= longest && unlike(lag) > kUnlike) ++lag;
    if (lag > longest) return -1;
    // The sample after may match as well (the repeat falls between the two): take the closer.
    if (lag + 1 <= longest && unlike(lag + 1) < unlike(lag)) ++lag;
    return Refined(track, lag, maxTurns);
}

// A whole-sample repeat drifts by up to half a sample a turn, and a person looking a few turns ahead
// does better than that: the first and the last change of state that are whole turns apart (at most
// `maxTurns`) give the repeat to a fraction of a sample.
double HumanTiming::Refined(const Track& track, int lag, int maxTurns) {
    const int n = static_cast<int>(track.size());
    double sum = 0;
    int count = 0;
    for (const bool rising : {true, false}) {
        int first = -1;
        for (int i = 1; i < n && first < 0; ++i)
            if (track[i] == rising && track[i - 1] != rising) first = i;
        if (first < 0) continue;
        const int last = maxTurns > 0 ? std::min(n - 1, first + maxTurns * lag + lag / 2) : n - 1;
        for (int i = last; i > first + lag / 2; --i) {
            if (track[i] != rising || track[i - 1] == rising) continue;
            const double turns = std::round(static_cast<double>(i - first) / lag);
            if (turns < 1 || std::abs(i - first - turns * lag) > 2 + turns) continue;
            sum += (i - first) / turns;
            ++count;
            break;
        }
    }
    return count > 0 ? sum / count : lag;
}

double HumanTiming::Reaction() {
    if (reaction_ < 0) {
        reaction_ = std::max(kFastestReaction, random_.Normal(style_.reactionMean, style_.reactionSpread));
    }
    return reaction_;
}

// The middle of the first comfortable window the rhythms promise from a reaction time on (else the
// widest in sight); nullopt when one thing's rhythm is not known yet or no window comes.
std::optional<double> HumanTiming::Predicted(double now, double reaction) {
    const int watch = static_cast<int>(std::lround(kWatch / step_));
    const int shortest = static_cast<int>(std::lround(kShortestPeriod / step_));
    const int longest = static_cast<int>(std::lround(kLongestPeriod / step_));
    struct Known {
        const Track* track;
        double period;
    };
    std::vector<const Track*> tracks{&noTarget_};
    const double watched = static_cast<double>(watchedFor_) * step_;
    periods_.clear();
    periods_.push_back(PeriodOf(noTarget_, watch, shortest, longest, style_.rhythmTurns));
    for (const auto& [id, track] : obstacles_) {
        tracks.push_back(&track);
        double period = PeriodOf(track, watch, shortest, longest, style_.rhythmTurns);
        // Something moving that has kept off the line so far may still cross it: a person watches a
        // whole turn of the slowest rhythm they would follow before counting on it.
        if (period == 0 && moving_.count(id) && watched < kLongestPeriod) period = -1;
        periods_.push_back(period);
    }
    std::vector<Known> known;
    int span = 1;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        if (periods_[k] < 0) return std::nullopt;
        known.push_back({tracks[k], periods_[k]});
        span = std::max(span, static_cast<int>(std::ceil(periods_[k])));
    }
    const int n = static_cast<int>(samples_);
    const int from = static_cast<int>(std::ceil((now - firstAt_ + reaction) / step_));
    // What a thing will do at sample i: what it did whole turns before (or, never changing, now).
    const auto blocked = [&](const Known& k, int i) {
        if (k.period == 0) return static_cast<bool>(k.track->back());
        const double turns = i < n ? 0 : std::ceil((i - (n - 1)) / k.period);
        const int j = std::clamp(static_cast<int>(std::lround(i - turns * k.period)), 0, n - 1);
        return static_cast<bool>((*k.track)[static_cast<std::size_t>(j)]);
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
    const auto jitter = [&] { return random_.Normal(0.0, style_.jitter); };
    // With things moving across the line, an open window may be about to close: a person waits to
    // learn their rhythm (the slowest they follow takes a turn and a watch to learn), and only after a
    // longer wait without one takes what they see.
    const double watched = static_cast<double>(watchedFor_) * step_;
    std::optional<double> at;
    if (const auto middle = Predicted(now, reaction)) {
        at = std::max(now, *middle + jitter());
    } else if (openedAt_ && now - *openedAt_ >= reaction &&
               (obstacles_.empty() || watched >= kLongestPeriod + 2 * kWatch)) {
        at = now + std::abs(jitter());
    }
    if (at) reaction_ = -1;
    return at;
}

}  // namespace app
