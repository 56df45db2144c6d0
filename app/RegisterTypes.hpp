// Every component type and operation scene files may name, the engine's and the game's, handed to the
// content registries room by room, bottom up. Each program calls it first thing (main, the test and
// bench mains, the fuzz targets' set-up); later calls, from any thread, find it done.
#pragma once

namespace app {

void RegisterTypes();

}  // namespace app
