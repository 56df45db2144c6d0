// Demolition kit, all of it: prepared fragment sets become simulated pieces (FragmentRoot), explode
// (FragmentExplosion) and fade (FragmentPiece), all seen by the game as DemolitionBody.
#pragma once

#include "platform/physics/BodyKind.hpp"
#include "platform/physics/DemolitionBody.hpp"
#include "platform/physics/FragmentExplosion.hpp"
#include "platform/physics/FragmentPiece.hpp"
#include "platform/physics/FragmentRoot.hpp"
