// Switches that only tests set, kept out of the engine's configuration: a test puts them in its world
// before the services it tests start; the program never does.
#pragma once

#include "platform/core/World.hpp"

namespace platform {

struct ServiceTestSwitches {
    // The analytics logger's dependency check reports a failure.
    bool failDependencyCheck = false;

    // The switches of `world`; nullptr when no test set any.
    static const ServiceTestSwitches* Of(const World& world) {
        return world.systems().FindOwn<ServiceTestSwitches>();
    }
    // Created on first use (tests).
    static ServiceTestSwitches& In(World& world) { return world.systems().Own<ServiceTestSwitches>(); }
};

}  // namespace platform
