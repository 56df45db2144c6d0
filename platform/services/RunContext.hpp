// What the running program tells the components it serves: where the player's files live, the local
// clock, the seed of the run's random effects, and test switches. The assembly registers one per world.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/World.hpp"
#include "platform/services/Clock.hpp"

namespace platform {

struct RunContext {
    // The data directory, created when missing, without a trailing separator.
    std::string dataDir;
    Clock clock;
    std::uint32_t seed = 1;
    // Analytics and other services read this for test-only switches (e.g. forcing a failed check).
    bool forceServiceFailure = false;

    // The context serving `world`; nullptr when it runs without one (some tests, tools).
    static RunContext* Of(const World& world) { return world.systems().Find<RunContext>(); }
};

}  // namespace platform
