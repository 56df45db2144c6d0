// The browser's store: IndexedDB behind the data folder through emscripten's IDBFS, loaded once at the
// start and copied back after changes. The state lives on the JavaScript side (FileStore.web.js), where
// the browser's answers arrive; the program reads it from there.
#include "platform/files/FileStore.hpp"

#include <cerrno>

// The JavaScript side, FileStore.web.js (linked as a library of the program).
extern "C" {
void rl_store_open(const char* folder, int refused);
int rl_store_loading();
void rl_store_persist();
int rl_store_busy();
int rl_store_error();
}

namespace platform::files {

void OpenStore(const std::string& dir) {
    rl_store_open(dir.c_str(), ENOSPC);
}

bool StoreLoading() {
    return rl_store_loading() != 0;
}

void PersistSoon() {
    rl_store_persist();
}

bool StoreBusy() {
    return rl_store_busy() != 0;
}

int StoreError() {
    return rl_store_error();
}

}  // namespace platform::files
