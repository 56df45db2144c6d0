/*
 * Registers Obstacle as a component; the class adds no code of its own.
 */
#include "game/targets/Obstacle.hpp"

#include "platform/content/ComponentRegistry.hpp"

using game::Obstacle;
RL_COMPONENT(Obstacle);
