// What the running program tells the components it serves: where the player's files live, the local
// clock and the seed of the run's random effects. The assembly registers one per world; every room above
// the formats (codec, content) may read it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/files/FileWrite.hpp"
#include "platform/run/Clock.hpp"

namespace platform {

struct RunContext {
    // The data directory, created when missing, without a trailing separator.
    std::string dataDir;
    // Scratch only when the data directory is a run's own throwaway (EngineConfig::scratchData).
    files::Durability saves = files::Durability::Lasting;
    Clock clock;
    std::uint32_t seed = 1;

    // The context serving `world`; nullptr when it runs without one (some tests, tools).
    static RunContext* Of(const World& world) { return world.systems().Find<RunContext>(); }
};

}  // namespace platform
