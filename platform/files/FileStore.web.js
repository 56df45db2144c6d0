// The browser's store behind the data folder (platform/files/FileStore.web.cpp calls in here): the
// page's IndexedDB through emscripten's IDBFS, loaded once at the start and copied back after changes,
// one copy at a time. A copy takes the browser a moment, and a page left meanwhile (a reload right
// after a level) would lose what it had not copied yet; so when the page goes out of sight or away,
// what changed since the last finished copy is also kept in localStorage, which holds it at once, and
// the next start puts it back before anything reads the folder. Module.rlStore is the state, for the
// page's tests too; Module.rlPersist asks for a copy.
mergeInto(LibraryManager.library, {
  $rlStore: {
    // A reload keeps at most this much (UTF-16 characters of its JSON); the saves themselves are a
    // few kilobytes and go first, the smallest files first.
    budget: 1 << 20,

    // Every file and folder under `dir`: path -> {mtime, dir}.
    walk: function (dir) {
      const found = {};
      const check = [dir];
      while (check.length) {
        const at = check.pop();
        for (const name of FS.readdir(at)) {
          if (name === '.' || name === '..') continue;
          const path = at + '/' + name;
          const stat = FS.stat(path);
          const isDir = FS.isDir(stat.mode);
          found[path] = { mtime: stat.mtime.getTime(), dir: isDir, size: stat.size };
          if (isDir) check.push(path);
        }
      }
      return found;
    },

    toBase64: function (bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },

    fromBase64: function (text) {
      const raw = atob(text);
      const bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      return bytes;
    },

    // localStorage can be missing or refuse (storage off); a reload then keeps only what was copied.
    local: function () {
      try {
        return window.localStorage;
      } catch (e) {
        return null;
      }
    },

    // A path the store may touch: inside the data folder, no step out of it.
    inside: function (store, path) {
      return typeof path === 'string' && path.startsWith(store.dir + '/') && !path.includes('\0') &&
             path.slice(store.dir.length + 1).split('/').every((part) => part !== '' && part !== '.' && part !== '..');
    },

    // What differs from the last finished copy: files changed or new (a change in the same millisecond
    // as that copy's start may have missed it, so those count too) and paths gone.
    changes: function (store) {
      const now = rlStore.walk(store.dir);
      const changed = [];
      for (const path in now) {
        const was = store.kept[path];
        if (now[path].dir) continue;
        if (!was || was.mtime !== now[path].mtime || now[path].mtime >= store.keptSince) changed.push(path);
      }
      const removed = Object.keys(store.kept).filter((path) => !(path in now));
      changed.sort((a, b) => now[a].size - now[b].size);
      return { now, changed, removed };
    },

    // Keeps what the last finished copy lacks, or forgets the old note when it lacks nothing.
    keepChanges: function (store) {
      const local = rlStore.local();
      if (!local || !store.loaded) return;
      const { now, changed, removed } = rlStore.changes(store);
      try {
        if (changed.length === 0 && removed.length === 0) {
          if (store.noted) local.removeItem(store.key);
          store.noted = false;
          return;
        }
        const note = { version: 1, files: {}, removed: removed };
        let size = JSON.stringify(note).length;
        const left = [];
        for (const path of changed) {
          const data = rlStore.toBase64(FS.readFile(path));
          if (size + data.length + path.length + 64 > rlStore.budget) {
            left.push(path);
            continue;
          }
          note.files[path] = { mtime: now[path].mtime, data: data };
          size += data.length + path.length + 64;
        }
        local.setItem(store.key, JSON.stringify(note));
        store.noted = true;
        if (left.length) console.warn('storage: ' + left.length + ' large file(s) wait for the copy to the store: ' + left.join(', '));
      } catch (e) {
        console.error('storage: the last changes could not be kept for a reload (' + (e.name || e) + ')');
      }
    },

    // Puts back what a page left before its copy finished; true when it did. The note stays until a
    // copy holds it. A note that is not what keepChanges writes is set aside (its key + '.damaged')
    // and the store's own files are played.
    putBack: function (store) {
      const local = rlStore.local();
      let raw = null;
      try {
        raw = local && local.getItem(store.key);
      } catch (ignored) {}
      if (!raw) return false;
      let note;
      try {
        note = JSON.parse(raw);
        if (!note || note.version !== 1 || typeof note.files !== 'object' || !Array.isArray(note.removed)) throw new Error('not a note of changes');
        const paths = Object.keys(note.files).concat(note.removed);
        if (!paths.every((path) => rlStore.inside(store, path))) throw new Error('a path outside the data folder');
        for (const path in note.files) {
          const f = note.files[path];
          if (!f || typeof f.mtime !== 'number' || typeof f.data !== 'string') throw new Error('a damaged entry');
          f.bytes = rlStore.fromBase64(f.data);
        }
      } catch (e) {
        console.error('storage: the changes kept at the last reload are damaged (' + e.message + '); kept aside as ' + store.key + '.damaged');
        try {
          local.setItem(store.key + '.damaged', raw);
          local.removeItem(store.key);
        } catch (ignored) {}
        return false;
      }
      store.noted = true;
      for (const path of note.removed.slice().sort().reverse()) {
        try {
          if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path);
          else FS.unlink(path);
        } catch (ignored) {}
      }
      for (const path in note.files) {
        const f = note.files[path];
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, f.bytes);
        FS.utime(path, f.mtime, f.mtime);
      }
      console.log('storage: put back ' + Object.keys(note.files).length + ' file(s) changed just before the page was left');
      return true;
    },
  },

  rl_store_open__deps: ['$rlStore'],
  rl_store_open: function (folder, refused) {
    if (typeof document === 'undefined') return;
    const dir = UTF8ToString(folder).replace(/\/+$/, '');
    // kept: what the store holds as of the last finished copy (path -> mtime), keptSince: when it began.
    const store = Module.rlStore = {
      dir: dir, key: 'rangeline-store:' + dir, loading: true, loaded: false, error: 0, busy: false, again: false,
      kept: {}, keptSince: 0, noted: false,
    };
    const fail = (what, why) => {
      if (store.error === 0) console.error('storage: ' + what + ' (' + why + ')');
      store.error = refused;
    };
    // FS.syncfs walks the whole folder, so the copies asked for meanwhile are one.
    Module.rlPersist = () => {
      if (!store.loaded) return;
      if (store.busy) {
        store.again = true;
        return;
      }
      store.busy = true;
      const seen = rlStore.walk(dir);
      const since = Date.now();
      FS.syncfs(false, (err) => {
        store.busy = false;
        if (err) {
          fail('the browser refused to keep the saved game; play goes on without saving', err.name || err);
        } else {
          store.kept = seen;
          store.keptSince = since;
          if (store.error !== 0) console.log('storage: the saved game is kept again');
          store.error = 0;
          // A note kept for a reload may now hold older files than the store: it goes, or holds only
          // what is still missing.
          if (store.noted && !store.again) rlStore.keepChanges(store);
        }
        if (store.again) {
          store.again = false;
          Module.rlPersist();
        }
      });
    };
    // Appended lines (analytics) are copied with the next save, or when the page goes out of sight.
    const leaving = () => {
      rlStore.keepChanges(store);
      Module.rlPersist();
    };
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') leaving();
    });
    window.addEventListener('pagehide', leaving);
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
      store.kept = rlStore.walk(dir);
      store.keptSince = Date.now();
      const putBack = rlStore.putBack(store);
      store.loading = false;
      store.loaded = true;
      if (putBack) Module.rlPersist();
    });
  },

  rl_store_loading: function () {
    return Module.rlStore && Module.rlStore.loading ? 1 : 0;
  },
  rl_store_persist: function () {
    if (Module.rlPersist) Module.rlPersist();
  },
  rl_store_busy: function () {
    return Module.rlStore && (Module.rlStore.busy || Module.rlStore.again) ? 1 : 0;
  },
  rl_store_error: function () {
    return Module.rlStore ? Module.rlStore.error : 0;
  },
});
