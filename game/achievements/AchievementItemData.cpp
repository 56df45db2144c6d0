/*
 * Binds each goal field to its name in content; keyToWatch goes through the name table, so files
 * say "Gem", not 2.
 */
#include "game/achievements/AchievementItemData.hpp"

#include "platform/content/FieldVisitor.hpp"

namespace game {

void AchievementItemData::Fields(platform::FieldVisitor& v) {
    v("codeName", codeName);
    v("description", description);
    v.Enum("keyToWatch", keyToWatch, AchievementKeyNames());
    v("goalToReach", goalToReach);
    v("reward", reward);
    v("hidden", hidden);
    v("nextToReveal", nextToReveal);
}

}  // namespace game
