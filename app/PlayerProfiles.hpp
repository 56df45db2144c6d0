// The kinds of player the balance report plays every level with, all in one place, with where each
// number comes from. A profile's style drives app/HumanTiming.hpp.
#pragma once

#include <array>
#include <string_view>

#include "app/HumanTiming.hpp"

namespace app {

struct PlayerProfile {
    std::string_view id;    // in file names and the CSV: "casual"
    std::string_view name;  // on the page: "Casual player"
    HumanStyle style;
};

// A player paying full attention: 250 ms is a simple visual reaction time of an alert adult (about
// 200-250 ms in reaction-time studies), 80 ms its spread between people and moments; 40 ms is how far
// taps kept in time with a steady beat stray (tapping-synchronisation studies); a rhythm is read over
// every turn they keep in mind (10 s, app/HumanTiming.cpp).
inline constexpr PlayerProfile kHumanLike{
    .id = "human-like",
    .name = "Human-like player",
    .style = {.reactionMean = 0.25, .reactionSpread = 0.08, .jitter = 0.04, .rhythmTurns = 0}};

// The player the first levels are made for, on a phone and half attending: 300 ± 100 ms, 80 ms and a
// rhythm read over two turns are the figures the design asks the early levels to be easy for (a
// reaction a step slower and twice as irregular as the human-like player's, who watches a rhythm come
// round a couple of times and then taps).
inline constexpr PlayerProfile kCasual{
    .id = "casual",
    .name = "Casual player",
    .style = {.reactionMean = 0.30, .reactionSpread = 0.10, .jitter = 0.08, .rhythmTurns = 2}};

// In the order the page shows them, side by side.
inline constexpr std::array<PlayerProfile, 2> kPlayerProfiles{kCasual, kHumanLike};

}  // namespace app
