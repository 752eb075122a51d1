// The page around the game: downloads the wasm and the packed content with a progress bar,
// keeps the preference store on the browser's persistent storage (IndexedDB), asks for
// fullscreen and landscape on the first tap, and starts the game.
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
  const files = { "furrow.wasm": { loaded: 0, total: 0 }, "furrow.data": { loaded: 0, total: 0 } };
  const showProgress = () => {
    let loaded = 0;
    let total = 0;
    for (const f of Object.values(files)) {
      loaded += f.loaded;
      total += Math.max(f.total, f.loaded);
    }
    const share = total > 0 ? Math.min(1, loaded / total) : 0;
    fill.style.width = `${Math.round(share * 100)}%`;
    statusText.textContent = `Loading… ${Math.round(share * 100)}%`;
  };

  const download = async (name) => {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const f = files[name];
    f.total = Number(response.headers.get("Content-Length")) || 0;
    if (!response.body) {
      const buffer = await response.arrayBuffer();
      f.loaded = buffer.byteLength;
      showProgress();
      return buffer;
    }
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

  // -- persistent storage ----------------------------------------------------------------------
  let storage = "none"; // "none" until mounted, then "ok" or "refused"
  let syncing = false;
  let syncAgain = false;
  let FS = null;

  // The store's folder made read-only: the game then plays on with its values kept for this run
  // and says so, as it does with an unwritable folder on the desktop.
  const refuseStorage = (why) => {
    storage = "refused";
    try {
      FS.unmount(DATA_DIR);
    } catch (e) {
      // Not mounted: nothing to undo.
    }
    FS.chmod(DATA_DIR, 0o555);
    tell(
      "storage",
      "Progress is not being saved: this browser does not keep the game's progress after the page closes.",
    );
    console.warn(`furrow: browser storage refused (${why})`);
  };

  // Copies the store's files to IndexedDB; writes that come while a copy runs are copied after it.
  const syncStorage = () => {
    if (storage !== "ok") return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        tell("save", "Progress is not being saved: this browser's storage refused it; the game plays on.");
        console.warn(`furrow: saving to browser storage failed (${error})`);
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  };

  const mountStorage = (module) => {
    FS = module.FS;
    FS.mkdir(DATA_DIR);
    if (!window.indexedDB) {
      refuseStorage("no IndexedDB");
      return;
    }
    try {
      FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
    } catch (error) {
      refuseStorage(error);
      return;
    }
    module.addRunDependency("furrow-storage");
    FS.syncfs(true, (error) => {
      if (error) refuseStorage(error);
      else storage = "ok";
      module.removeRunDependency("furrow-storage");
    });
  };

  // Hidden is the app's background on a phone, and the page may never come back: save first.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) syncStorage();
  });
  window.addEventListener("pagehide", syncStorage);

  // -- first tap -------------------------------------------------------------------------------
  // Fullscreen and landscape need a gesture; audio starts on the same gesture (SDL resumes it).
  const firstTap = () => {
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root
        .requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
        .catch(() => {
          // Desktop browsers and some phones refuse the lock; the game fits any shape.
        });
    }
  };
  canvas.addEventListener("pointerdown", firstTap, { once: true });

  // -- start -----------------------------------------------------------------------------------
  const start = async () => {
    if (typeof createFurrow !== "function") throw new Error("furrow.js did not load");
    if (!document.createElement("canvas").getContext("webgl2")) {
      throw new Error("This browser has no WebGL 2, which the game needs.");
    }
    const [wasm, data] = await Promise.all([download("furrow.wasm"), download("furrow.data")]);
    statusText.textContent = "Starting…";
    const module = await createFurrow({
      canvas,
      arguments: ["--data-dir", DATA_DIR],
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      preRun: [mountStorage],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onRuntimeInitialized: () => setState("running"),
      furrowStoreSaved: syncStorage,
      onAbort: (what) => fail(`The game stopped: ${what}`),
    });
    // For the browser tests: the running game read as the scenario language reads it, where a
    // button is, a preference written as the game writes it, and whether the copy to storage
    // is done, and the state of the sound (suspended until the first touch).
    window.furrowGame = {
      read: (subject) => module.ccall("furrow_read", "string", ["string"], [subject]),
      find: (operation) => module.ccall("furrow_find_button", "string", ["string"], [operation]),
      write: (key, value) => module.ccall("furrow_set_pref", null, ["string", "number"], [key, value]),
      saved: () => storage === "ok" && !syncing && !syncAgain,
      audio: () => (module.SDL2 && module.SDL2.audioContext ? module.SDL2.audioContext.state : "none"),
    };
  };

  start().catch((error) => {
    if (error && error.name === "ExitStatus") return;
    fail(`The game could not start: ${error && error.message ? error.message : error}`);
  });
})();
