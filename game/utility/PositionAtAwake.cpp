/*
 * Takes one position from the scene data and applies it in Awake, relative to the parent.
 */
#include "game/utility/PositionAtAwake.hpp"

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/GameObject.hpp"

namespace game {

void PositionAtAwake::Fields(platform::FieldVisitor& v) {
    v("position", position);
}

void PositionAtAwake::Awake() {
    transform().SetLocalPosition(position);
}

}  // namespace game
