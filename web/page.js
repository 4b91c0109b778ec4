// The page around the game: turns the address's query into the program's flags, keeps
// the program's data folder in the browser's persistent storage, passes the notch's safe
// area on, and offers the run report and touch targets as window.rollway.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const loadStart = performance.now();
  const saveRoot = '/saves';  // XDG_DATA_HOME of the program: its data folder is saveRoot/rollway

  // "?autoplay&levels=1&seed=3" → --autoplay --levels 1 --seed 3; the program's own
  // parser judges them, so a bad query gets the program's error.
  function flagsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    }
    return args;
  }

  const rollway = {
    status: null,        // the exit status once the program has ended
    error: '',           // what the program wrote to its error stream
    log: [],             // its log lines
    firstFrameMs: null,  // from the page's start to the first frame drawn
    frames: 0,
    saves: 0,            // completed writes of the data folder to persistent storage
    flushing: false,
    report() { return JSON.parse(Module.UTF8ToString(Module._rollway_report())); },
    targets() { return JSON.parse(Module.UTF8ToString(Module._rollway_touch_targets())); },
    // Resolves once every save asked for so far is in persistent storage.
    settled() {
      return new Promise((resolve) => {
        const check = () => (rollway.flushing || pendingFlush ? setTimeout(check, 20) : resolve(rollway.saves));
        check();
      });
    },
  };
  window.rollway = rollway;

  function show(text) {
    status.textContent = text;
    status.style.display = text ? 'block' : 'none';
  }

  // One write-back at a time; a save asked for meanwhile runs after it. A file the game
  // replaced is complete in memory before it is asked for, so storage holds the old
  // file or the new one, never half of one.
  let pendingFlush = false;
  function flush() {
    if (rollway.flushing) { pendingFlush = true; return; }
    rollway.flushing = true;
    FS.syncfs(false, (err) => {
      rollway.flushing = false;
      if (err) console.error('rollway: saving to the browser storage failed: ' + err);
      else { rollway.saves++; console.log('rollway: saved'); }
      if (pendingFlush) { pendingFlush = false; flush(); }
    });
  }

  // The drawing buffer is kept after compositing, so a screenshot of the page shows the
  // frame the game drew.
  const gl = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: true,
    preserveDrawingBuffer: true, powerPreference: 'high-performance' });
  if (!gl) show('This browser has no WebGL 2.');

  function passSafeArea() {
    if (!Module._rollway_set_safe_area) return;
    const s = getComputedStyle(document.getElementById('safe'));
    const r = window.devicePixelRatio || 1;
    Module._rollway_set_safe_area(parseFloat(s.paddingTop) * r, parseFloat(s.paddingRight) * r,
                                  parseFloat(s.paddingBottom) * r, parseFloat(s.paddingLeft) * r);
  }
  window.addEventListener('resize', passSafeArea);

  window.Module = {
    canvas,
    preinitializedWebGLContext: gl,
    arguments: flagsFromQuery(location.search),
    print(text) { rollway.log.push(text); console.log(text); },
    printErr(text) { rollway.error += text + '\n'; rollway.log.push(text); console.warn(text); },
    preRun: [function () {
      ENV.XDG_DATA_HOME = saveRoot;
      ENV.ROLLWAY_CONTENT = '/content';
      FS.mkdir(saveRoot);
      FS.mount(IDBFS, {}, saveRoot);
      // The saved game is read from storage before the program starts.
      addRunDependency('saves');
      FS.syncfs(true, (err) => {
        if (err) console.error('rollway: reading the browser storage failed: ' + err);
        removeRunDependency('saves');
      });
    }],
    onRuntimeInitialized() { passSafeArea(); },
    rollwayFlush: flush,
    rollwayFirstFrame() {
      rollway.firstFrameMs = performance.now() - loadStart;
      show('');
      const count = () => { rollway.frames++; if (rollway.status === null) requestAnimationFrame(count); };
      requestAnimationFrame(count);
    },
    rollwayEnded(code) {
      rollway.status = code;
      if (code !== 0) show(rollway.error || 'The game stopped (status ' + code + ').');
    },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('rollway: no offline copy: ' + e));
  }
})();
