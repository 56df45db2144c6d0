// Where the data folder's files last. On a desktop that is the disk: a file is kept once written and its
// folder synced, and this does nothing. In a browser the files live in memory and last only once copied
// into the page's IndexedDB (emscripten's IDBFS): OpenStore mounts it at the data folder and loads what
// it holds, which the run waits for before anything reads there; every folder sync (SyncDirectory, after
// each atomic write) queues a copy of the changes, as does the page going out of sight. The browser
// answers later: StoreError tells how the last copy went. What a page left before its copy ended (a
// reload right after a save) is kept aside by the page and put back by the next OpenStore. A store that could
// not be loaded is never written back, so a fresh game played meanwhile cannot replace the progress it holds.
// Includes no other room; main thread only.
#pragma once

#include <string>

namespace platform::files {

// Starts loading the files kept for `dir` (an existing, empty folder). Once per process.
void OpenStore(const std::string& dir);
// True while that first load runs (never on a desktop).
bool StoreLoading();
// Queues a copy of the data folder's changes into lasting storage; copies asked for while one runs
// are made once it ends, as one.
void PersistSoon();
// True while a copy runs or waits (never on a desktop).
bool StoreBusy();
// 0 after a copy the store took, else an errno: ENOSPC when the browser refused to keep the files (no
// room left, storage off in a private window) or the store could not be opened or loaded.
int StoreError();

}  // namespace platform::files
