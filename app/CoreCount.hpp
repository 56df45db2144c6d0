// How many cores this process may run on: the default number of jobs of the runs that play side by side.
#pragma once

namespace app {

// The cores of this process's affinity (what taskset leaves it), at least 1; 1 where there are no threads.
int CoreCount();

}  // namespace app
