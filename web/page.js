// Starts the game in the page: checks for WebGL 2, reads the URL's arguments, downloads the program's
// .wasm and the packed content with a progress bar, then hands both to the emscripten module. Every
// file comes from this site; the page makes no other request.
'use strict';
(function () {
  const site = JSON.parse(document.getElementById('site').textContent);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const percent = document.getElementById('percent');
  const notice = document.getElementById('notice');
  const shown = [];
  // What the program wrote to stderr, for the notice when it stops: its first lines (a bad flag's
  // error comes first, before the usage) and its last (what it said as it stopped).
  const stderrHead = [];
  const stderrTail = [];
  let stderrSkipped = 0;

  // A problem the player must see: on screen and in the console.
  function report(text) {
    console.error(text);
    shown.push(text);
    notice.textContent = shown.join('\n');
    notice.hidden = false;
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // ?args=--autoplay%20--seed%203 gives the program its flags; any other key is a mistake to show.
  function urlArguments() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      if (key === 'args') args.push(...value.split(/\s+/).filter(Boolean));
      else report(`Unknown URL argument "${key}", ignored: the page takes only ?args=FLAGS (e.g. ?args=--autoplay).`);
    }
    return args;
  }

  function showProgress(fraction) {
    const p = Math.min(100, Math.floor(fraction * 100));
    barFill.style.width = p + '%';
    percent.textContent = p + ' %';
    loading.setAttribute('aria-valuenow', String(p));
  }

  // The whole file as bytes, counting what arrives; `expected` is the size the site was built with.
  async function download(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const reader = response.body.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      total += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.body.appendChild(s);
    });
  }

  // SDL names the page after its window whenever the program opens one; the page keeps the game's name
  // and version.
  function keepTitle() {
    const title = `${site.name} ${site.version}`;
    const restore = () => { if (document.title !== title) document.title = title; };
    new MutationObserver(restore).observe(document.head, { subtree: true, childList: true, characterData: true });
    restore();
  }

  function started() {
    loading.hidden = true;
    document.body.dataset.state = 'playing';
    performance.mark('rl-first-frame');
    canvas.focus();
  }

  function stopped(code) {
    document.body.dataset.state = 'stopped';
    loading.hidden = true;
    const skipped = stderrSkipped ? [`(${stderrSkipped} more lines in the console)`] : [];
    report([`The game stopped (exit code ${code}).`, ...stderrHead, ...skipped, ...stderrTail].join('\n'));
  }

  async function start() {
    if (!hasWebGL2()) {
      loading.hidden = true;
      document.body.dataset.state = 'no-webgl2';
      report('This game needs WebGL 2, which this browser does not offer or has turned off. ' +
             'Try a current Chrome, Firefox, Safari or Edge, and check that hardware acceleration is on.');
      return;
    }
    const args = urlArguments();
    const total = site.program.wasmBytes + site.content.dataBytes;
    let received = 0;
    const count = (n) => showProgress((received += n) / total);
    let wasm, data;
    try {
      [wasm, data] = await Promise.all([download(site.program.wasm, count), download(site.content.data, count)]);
    } catch (e) {
      loading.hidden = true;
      document.body.dataset.state = 'failed';
      report(`The game could not be downloaded: ${e.message}. Reload the page to try again.`);
      return;
    }
    showProgress(1);
    percent.textContent = '100 % - starting';
    window.Module = {
      arguments: args,
      canvas: canvas,
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith(site.content.data) ? data.buffer : null),
      print: (line) => console.log(line),
      printErr: (line) => {
        console.error(line);
        if (stderrHead.length < 6) {
          stderrHead.push(line);
          return;
        }
        stderrTail.push(line);
        if (stderrTail.length > 12) {
          stderrTail.shift();
          stderrSkipped++;
        }
      },
      // main has returned or left its frame loop running; a code other than 0 means it refused to run.
      postRun: [() => {
        const code = typeof EXITSTATUS === 'number' ? EXITSTATUS : 0;
        if (code !== 0) stopped(code);
        else requestAnimationFrame(started);
      }],
      onExit: (code) => { if (code !== 0) stopped(code); },
      onAbort: (what) => {
        document.body.dataset.state = 'crashed';
        loading.hidden = true;
        report(`The game crashed: ${what}`);
      },
    };
    try {
      await loadScript(site.content.js);
      await loadScript(site.program.js);
    } catch (e) {
      loading.hidden = true;
      document.body.dataset.state = 'failed';
      report(`The game could not be started: ${e.message}. Reload the page to try again.`);
    }
  }

  // For tests and benches: what the UI object at a path shows ({found, active, text, rect, ...}), its
  // rectangles turned from the program's window pixels into the page's CSS pixels.
  window.rangeline = {
    ui: (path) => {
      const o = JSON.parse(window.Module.ccall('rl_ui_object', 'string', ['string'], [path]));
      const k = canvas.clientWidth / o.window[0];
      const css = (r) => r.map((v) => v * k);
      if (o.rect) o.rect = css(o.rect);
      o.playArea = css(o.playArea);
      return o;
    },
  };

  keepTitle();
  start();
})();
