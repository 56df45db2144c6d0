// When a person would tap, from what they see of one station over time: the target on the line of
// fire or not, and each obstacle across it or not, including those seen moving that have not crossed
// it yet. A person follows each moving thing on its own: once one has been seen to repeat, they know
// when it will be in the way, to a fraction of a frame over a few turns. When every one of them is
// known, they aim at the middle of the widest window coming after a reaction time. With nothing
// moving across the line, or after a long wait for a rhythm, they take a window that has stayed open
// for a reaction time. Every tap lands with a small timing error.
// Draws follow the seed only, the same in every build (platform/core/PortableRandom).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/PortableRandom.hpp"

namespace app {

// How one kind of player taps; the profiles the report plays are in app/PlayerProfiles.hpp.
struct HumanStyle {
    double reactionMean = 0.25;    // seconds from seeing an open window to the tap
    double reactionSpread = 0.08;  // standard deviation, seconds
    double jitter = 0.04;          // standard deviation of the tap's timing, seconds
    // The most turns of a rhythm between the two moments its length is read from (0: all that memory
    // holds): more turns, a closer reading, so a window several turns ahead is aimed at better.
    int rhythmTurns = 0;
    std::uint32_t seed = 1;
};

class HumanTiming {
public:
    explicit HumanTiming(const HumanStyle& style) : style_(style), random_(style.seed) {}

    // A new station: what was seen of the last one no longer counts.
    void Forget();
    // What the track shows at `now`, once a frame (fixed steps) while the weapon stands at the
    // station: whether the target is on the line of fire, the obstacles across it, and the obstacles
    // seen moving at the station, across it or not (any ids).
    void See(double now, bool target, const std::vector<const void*>& inTheWay,
             const std::vector<const void*>& moving = {});
    // The game time to tap at, if the person decides now; nullopt while they wait.
    std::optional<double> Decide(double now);

private:
    // One moving thing: whether it stood in the way, one sample a frame, with what its rhythm is read
    // from kept up to date as samples come (a frame's look costs one pass over the lags, not one over the
    // whole memory for each lag).
    class Track {
    public:
        Track() = default;
        Track(std::size_t samples, bool value) : samples_(samples, value ? 1 : 0) { Rebuild(); }
        void Push(bool value);
        void DropFront(std::size_t count);
        // Mismatches at every lag from 1 to `lags` are counted from now on.
        void CountLags(int lags);
        std::size_t size() const { return samples_.size(); }
        bool operator[](std::size_t i) const { return samples_[i] != 0; }
        bool front() const { return samples_.front() != 0; }
        bool back() const { return samples_.back() != 0; }
        // Changes of state among the first i samples.
        int ChangesBefore(int i) const { return changesBefore_[static_cast<std::size_t>(i)]; }
        // Samples unlike the one `lag` before them (lag counted, see CountLags).
        int Differ(int lag) const { return differ_[static_cast<std::size_t>(lag)]; }

    private:
        void Rebuild();
        // A byte a sample, not packed bits: each push compares it with hundreds of earlier ones, a loop
        // the compiler makes wide only over bytes.
        std::vector<std::uint8_t> samples_;
        std::vector<int> changesBefore_{0};
        std::vector<int> differ_{0};  // by lag; [0] unused
    };
    static double PeriodOf(const Track& track, int watch, int shortest, int longest, int maxTurns);
    static double Refined(const Track& track, int lag, int maxTurns);
    double Reaction();
    std::optional<double> Predicted(double now, double reaction);
    void Trim();

    HumanStyle style_;
    platform::PortableRandom random_;
    double reaction_ = -1;        // drawn once per decision
    std::size_t samples_ = 0;     // kept in memory
    std::size_t watchedFor_ = 0;  // since the weapon reached the station
    double firstAt_ = 0, step_ = 0;
    Track noTarget_;
    std::map<const void*, Track> obstacles_;
    std::set<const void*> moving_;  // seen moving: clear of the line so far is no promise yet
    std::optional<double> openedAt_;
    std::vector<double> periods_;  // of noTarget_ and each obstacle (kept to spare allocations)
};

}  // namespace app
