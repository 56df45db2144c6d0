// A whole run's state hash: the engine's part (world, tweens; see platform::HashScope) followed by the
// player's record, as one figure that the bot prints and the determinism tests compare.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Engine.hpp"

namespace app {

std::uint64_t StateHash(const platform::Engine& engine,
                        platform::HashScope scope = platform::HashScope::Game);
// Sixteen lower-case hex digits, zero-padded, so runs compare by eye.
std::string HashText(std::uint64_t hash);

}  // namespace app
