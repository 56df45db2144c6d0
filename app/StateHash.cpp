/*
 * Feeds the engine's state and the player's record into hashers, either chained into one figure or
 * kept apart as parts.
 */
#include "app/StateHash.hpp"

#include <fmt/format.h>

#include "game/data/RecordHash.hpp"
#include "game/data/UserDataManager.hpp"
#include "platform/core/Hasher.hpp"

namespace app {

std::uint64_t StateHash(const platform::Engine& engine, platform::HashScope scope) {
    platform::Hasher h;
    engine.HashState(h, scope);
    // Named by world, not by Instance(): the bot reports between frames, with other engines alive.
    game::HashPlayerRecord(game::UserDataManager::In(engine.world()), h);
    return h.value();
}

std::string HashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

PartHashes PartHashesOf(const platform::Engine& engine) {
    // A hasher of its own, so the record's figure does not change with the engine's state.
    platform::Hasher record;
    game::HashPlayerRecord(game::UserDataManager::In(engine.world()), record);
    // The order must match Part and kPartNames, which index this array.
    return {engine.PartHash(platform::StatePart::Physics), engine.PartHash(platform::StatePart::Tweens),
            engine.PartHash(platform::StatePart::Objects), record.value()};
}

}  // namespace app
