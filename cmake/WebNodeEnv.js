// Under node the program reads the shell's environment (RL_HEADLESS, TMPDIR...) as the desktop build
// does, and its .wasm from beside the .js (node's fetch does not take file paths).
if (typeof process === 'object' && process.versions && process.versions.node) {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () { Object.assign(ENV, process.env); });
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
