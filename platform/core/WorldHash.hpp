// The world's part of a run's state hash: the frame clock, every object and the delayed routines,
// walked in a fixed order and fed to a Hasher as exact bits, so two runs can be compared frame by frame.
// Other systems add their own parts (tweens, the game's player record); Engine composes them.
#pragma once

#include <cstdint>
#include <functional>
#include <typeinfo>

#include "platform/core/Hasher.hpp"

namespace platform {

class Component;
class World;

struct WorldHashOptions {
    // Objects carrying a component of a type this picks are left out with their subtree (e.g. effects,
    // when only the game's state counts). It sees only the type: the walk keeps its answer per type.
    std::function<bool(const std::type_info&)> leaveOutCarriersOf{};
    // What a component holds beyond its flags (e.g. an effect's particles), added after them.
    std::function<void(const Component&, Hasher&)> component{};
};

// Covers, in this order: the clock (time, delta, frame count); the persistent scene, then the loaded
// scenes in load order, each with its roots and their subtrees in sibling order: name, active flag
// (self), local position, rotation and scale as stored, and the components in order (registered type
// name, enabled, live); then the due time and start order of every routine whose owner still exists,
// in firing order. Numbers go in as exact bits. Not covered: a component's own fields, which show in
// the objects it moves, switches or creates (or through `options.component`).
void HashWorld(const World& world, Hasher& h, const WorldHashOptions& options = {});

// The same as one figure.
std::uint64_t WorldHash(const World& world, const WorldHashOptions& options = {});

}  // namespace platform
