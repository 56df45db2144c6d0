// A whole run's state hash: the engine's part (world, tweens; see platform::HashScope) followed by the
// player's record, as one figure that the bot prints and the determinism tests compare; and the same
// state as four parts apart (physics, tweens, objects, record), which a per-frame trace and a replay
// compare to name where two runs first drifted apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Engine.hpp"

namespace app {

std::uint64_t StateHash(const platform::Engine& engine,
                        platform::HashScope scope = platform::HashScope::Game);
// Sixteen lower-case hex digits, zero-padded, so runs compare by eye.
std::string HashText(std::uint64_t hash);

// The parts in the order they are written and compared: physics is stepped first in a frame and moves
// the objects; the tweens move objects too; the record follows from what happened to them.
enum class Part : std::uint8_t { Physics, Tweens, Objects, Record };
inline constexpr std::array<std::string_view, 4> kPartNames{"physics", "tweens", "objects", "record"};
using PartHashes = std::array<std::uint64_t, 4>;
PartHashes PartHashesOf(const platform::Engine& engine);

}  // namespace app
