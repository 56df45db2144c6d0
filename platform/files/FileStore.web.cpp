// The browser's store: IndexedDB behind the data folder through emscripten's IDBFS, loaded once at the
// start and copied back after changes. The state lives on the JavaScript side (Module.rlStore), where
// the browser's answers arrive; the program reads it from there.
#include "platform/files/FileStore.hpp"

#include <emscripten.h>

#include <cerrno>

// clang-format off
EM_JS(void, rl_store_open, (const char* folder, int refused), {
    if (typeof document === 'undefined') return;
    const dir = UTF8ToString(folder);
    const store = Module.rlStore = {loading: true, loaded: false, error: 0, busy: false, again: false};
    const fail = (what, why) => {
        if (store.error === 0) console.error('storage: ' + what + ' (' + why + ')');
        store.error = refused;
    };
    // One copy at a time: FS.syncfs walks the whole folder, so the copies asked for meanwhile are one.
    Module.rlPersist = () => {
        if (!store.loaded) return;
        if (store.busy) { store.again = true; return; }
        store.busy = true;
        FS.syncfs(false, (err) => {
            store.busy = false;
            if (err) {
                fail('the browser refused to keep the saved game; play goes on without saving', err.name || err);
            } else if (store.error !== 0) {
                console.log('storage: the saved game is kept again');
                store.error = 0;
            }
            if (store.again) { store.again = false; Module.rlPersist(); }
        });
    };
    // Appended lines (analytics) are copied with the next save, or when the page goes out of sight.
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') Module.rlPersist();
    });
    window.addEventListener('pagehide', () => Module.rlPersist());
    const unloadable = (why) => {
        store.loading = false;
        fail('the saved game could not be read from the browser storage; this visit plays without saving', why);
    };
    if (typeof indexedDB === 'undefined') return unloadable('no IndexedDB');
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        return unloadable(e.name || e);
    }
    FS.syncfs(true, (err) => {
        if (err) return unloadable(err.name || err);
        store.loading = false;
        store.loaded = true;
    });
});

EM_JS(int, rl_store_loading, (), { return Module.rlStore && Module.rlStore.loading ? 1 : 0; });
EM_JS(void, rl_store_persist, (), { if (Module.rlPersist) Module.rlPersist(); });
EM_JS(int, rl_store_busy, (), { return Module.rlStore && (Module.rlStore.busy || Module.rlStore.again) ? 1 : 0; });
EM_JS(int, rl_store_error, (), { return Module.rlStore ? Module.rlStore.error : 0; });
// clang-format on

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
