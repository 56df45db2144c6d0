// The game under node (rangeline-node, ./play --web --node) sees only the host files its command line
// names and the ones it always reads, never the whole disk: the folders of --data-dir, --content-dir
// and --record's file are mounted at their own paths (NODEFS), as is the game's content folder; the
// files it only reads (--replay's recording, validate's files, the two UI fonts) are copied in. The
// rest (the default data folder, temporary folders) lives in memory and is gone when the run ends.
// Paths are made absolute, so a relative one means what it means in the shell.
if (typeof process === 'object' && process.versions && process.versions.node) {
  (function () {
    const fs = require('fs');
    const path = require('path');
    // How each flag's value reaches the program: its folder mounted, its file's folder mounted (the
    // file is written), or its file's bytes copied in (the file is only read).
    const kinds = { '--data-dir': 'folder', '--content-dir': 'folder', '--record': 'parent', '--replay': 'file' };
    // A recording's cap (app/RecordingReader.cpp) and one byte more, so the program reports one too big.
    const copyCap = (256 << 20) + 1;
    const mounts = [rlNodeContentDir];
    const copies = ['/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'];
    const args = process.argv.slice(2);
    const share = (kind, value) => {
      const where = path.resolve(value);
      if (kind === 'folder') mounts.push(where);
      else if (kind === 'parent') mounts.push(path.dirname(where));
      else copies.push(where);
      return where;
    };
    const validating = args[0] === 'validate';
    for (let i = 0; i < args.length; i++) {
      const arg = args[i];
      const eq = arg.indexOf('=');
      const flag = arg.startsWith('--') && eq > 0 ? arg.slice(0, eq) : arg;
      const kind = kinds[flag];
      if (kind && flag !== arg) {
        if (arg.length > eq + 1) args[i] = flag + '=' + share(kind, arg.slice(eq + 1));
      } else if (kind) {
        if (i + 1 < args.length && args[i + 1] !== '') args[i + 1] = share(kind, args[i + 1]);
        i++;
      } else if (validating && i > 0 && !arg.startsWith('-')) {
        args[i] = share('file', arg);
      }
    }
    Module['arguments'] = args;
    // Its usage names it as the desktop's does.
    Module['thisProgram'] = 'rangeline';

    const isFolder = (p) => { try { return fs.statSync(p).isDirectory(); } catch (e) { return false; } };
    const within = (p, folder) => p === folder || p.startsWith(folder === '/' ? '/' : folder + '/');
    Module['preRun'] = [].concat(Module['preRun'] || [], function () {
      // Temporary folders in memory, whatever the shell's TMPDIR names.
      ENV['TMPDIR'] = '/tmp';
      // The desktop makes its data folder when it is missing; it must exist to be mounted.
      const dataDir = args.find((a, i) => a.startsWith('--data-dir=') || args[i - 1] === '--data-dir');
      if (dataDir) try { fs.mkdirSync(dataDir.replace(/^--data-dir=/, ''), { recursive: true }); } catch (e) {}
      // Outermost first; a folder inside one already mounted is seen through it. A folder that does
      // not exist is not made: the program reports it as the desktop does.
      const mounted = [];
      for (const folder of [...new Set(mounts)].sort((a, b) => a.length - b.length)) {
        if (folder === '/' || !isFolder(folder) || mounted.some((m) => within(folder, m))) continue;
        FS.mkdirTree(folder);
        FS.mount(NODEFS, { root: folder }, folder);
        mounted.push(folder);
      }
      for (const file of copies) {
        if (mounted.some((m) => within(file, m))) continue;
        if (isFolder(file)) {
          // Shown as the empty folder it is, so the program says what the desktop says of a folder.
          FS.mkdirTree(file);
          continue;
        }
        let fd;
        try {
          fd = fs.openSync(file, 'r');
          if (!fs.fstatSync(fd).isFile()) continue;
          const bytes = Buffer.alloc(Math.min(fs.fstatSync(fd).size, copyCap));
          const got = fs.readSync(fd, bytes, 0, bytes.length, 0);
          FS.mkdirTree(path.dirname(file));
          FS.writeFile(file, bytes.subarray(0, got));
        } catch (e) {
          // Missing or unreadable: the program says so when it looks.
        } finally {
          if (fd !== undefined) fs.closeSync(fd);
        }
      }
    });
  })();
}
