// `--autoplay --all-levels --headless`: the perfect bot plays every level once, each level in a world
// of its own (level 1 from no save, level N from a fresh player's save at level N), `jobs` levels at a
// time on worker threads. The lines come out in level order and the closing hash folds the levels'
// own hashes in that order, so the output is the same for any number of jobs. Progress (levels done,
// elapsed, estimate) goes to stderr. Called from the main thread.
#pragma once

#include <cstdio>

#include "app/RunOptions.hpp"

namespace app {

// Plays them (only levels 1 to `upTo` when it is above 0), printing into `out`; the exit code is 0 when
// every level was completed.
int PlayAllLevels(const RunOptions& o, std::FILE* out = stdout, int upTo = 0);

}  // namespace app
