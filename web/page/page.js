// The page around the game: downloads the wasm and the packed content with a progress bar,
// starts the game with its store on the browser's storage (storage.js) and the phone's side of
// the page (device.js), and keeps the build for offline play (sw.js).
"use strict";

(() => {
  // Where the game keeps its preference store; the browser's storage is mounted here.
  const DATA_DIR = "/furrow";
  const canvas = document.getElementById("canvas");
  const fill = document.getElementById("fill");
  const statusText = document.getElementById("status");
  const notice = document.getElementById("notice");

  const setState = (state) => {
    document.body.dataset.state = state;
    document.body.classList.toggle("running", state === "running");
  };
  setState("loading");

  const said = new Set();
  // Each kind of trouble is told once, for a few seconds, in the words the game uses for what it
  // knows itself ("Progress is not being saved: ..."); the game plays on.
  const tell = (kind, text) => {
    console.warn(`furrow: ${text}`);
    if (said.has(kind)) return;
    said.add(kind);
    notice.textContent = text;
    notice.classList.add("shown");
    setTimeout(() => notice.classList.remove("shown"), 6000);
  };

  const fail = (text) => {
    setState("error");
    statusText.textContent = text;
    fill.style.background = "#b33";
  };

  // -- download with progress ------------------------------------------------------------------
  // The bar counts what crossed the line: each download's share of what it brings, weighted by
  // its part of the whole. A browser hands over the bytes unpacked, so a file's share is its
  // unpacked bytes over its unpacked size, which the build wrote beside its name.
  const build = document.currentScript.dataset;
  const files = {
    wasm: { name: build.wasm, size: Number(build.wasmSize), loaded: 0, sent: 0 },
    data: { name: build.data, size: Number(build.dataSize), loaded: 0, sent: 0 },
  };
  const showProgress = () => {
    let done = 0;
    let total = 0;
    for (const f of Object.values(files)) {
      const weight = f.sent || f.size;
      done += weight * Math.min(1, f.loaded / f.size);
      total += weight;
    }
    const share = total > 0 ? done / total : 0;
    fill.style.width = `${Math.round(share * 100)}%`;
    statusText.textContent = `Loading… ${Math.round(share * 100)}%`;
  };

  const download = async (f) => {
    const response = await fetch(f.name);
    if (!response.ok) throw new Error(`${f.name}: ${response.status} ${response.statusText}`);
    // The length on the line: packed when the server packed it, else the file's own.
    f.sent = Number(response.headers.get("Content-Length")) || f.size;
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      f.loaded += value.byteLength;
      showProgress();
    }
    const whole = new Uint8Array(f.loaded);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.byteLength;
    }
    return whole.buffer;
  };

  // -- the phone and the store -----------------------------------------------------------------
  const storage = window.FurrowStorage(DATA_DIR, tell);
  const audio = window.FurrowAudio();
  const device = window.FurrowDevice(canvas, audio);
  // Hidden is the app's background on a phone, and the page may never come back: save first.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) storage.sync();
  });
  window.addEventListener("pagehide", storage.sync);

  // The build is kept for offline play and the next start; a new build is looked for each time.
  const keepForOffline = () => {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker
      .register("sw.js")
      .then((registration) => registration.update())
      .catch((error) => console.warn(`furrow: no offline copy (${error && error.message})`));
  };

  // -- start -----------------------------------------------------------------------------------
  const start = async () => {
    if (typeof createFurrow !== "function") throw new Error("furrow.js did not load");
    if (!document.createElement("canvas").getContext("webgl2")) {
      throw new Error("This browser has no WebGL 2, which the game needs.");
    }
    const [wasm, data] = await Promise.all([download(files.wasm), download(files.data)]);
    statusText.textContent = "Starting…";
    const module = await createFurrow({
      canvas,
      arguments: ["--data-dir", DATA_DIR],
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      preRun: [storage.mount],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onRuntimeInitialized: () => setState("running"),
      furrowStoreSaved: storage.sync,
      furrowSafeArea: device.safeArea,
      furrowAudio: audio,
      // The game was quit: the page says goodbye and offers a fresh start.
      onExit: device.thanks,
      onAbort: (what) => fail(`The game stopped: ${what}`),
    });
    device.started(module);
    keepForOffline();
    // For the browser tests: the running game read as the scenario language reads it, where a
    // button is, a preference written as the game writes it, and whether the copy to storage
    // is done, the share of the screen's pixels the world is drawn at, and the state of the
    // sound (suspended until the first touch) and the frames an AudioWorklet played of it.
    window.furrowGame = {
      read: (subject) => module.ccall("furrow_read", "string", ["string"], [subject]),
      find: (operation) => module.ccall("furrow_find_button", "string", ["string"], [operation]),
      write: (key, value) => module.ccall("furrow_set_pref", null, ["string", "number"], [key, value]),
      saved: storage.saved,
      worldScale: () => module.furrowWorldScale,
      audio: () => (device.audioContext() ? device.audioContext().state : "none"),
      workletFrames: audio.mixedFrames,
    };
  };

  start().catch((error) => {
    if (error && error.name === "ExitStatus") return;
    fail(`The game could not start: ${error && error.message ? error.message : error}`);
  });
})();
