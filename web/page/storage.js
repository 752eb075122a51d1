// The game's preference store on the browser's persistent storage: the store's folder is mounted
// on IndexedDB, filled from it before the game starts and copied to it after each saved change.
// A connection the browser closed under the page (its storage cleared, the database deleted) is
// opened anew and the copy tried again; a browser that refuses storage plays on and says so.
"use strict";

window.FurrowStorage = (dataDir, tell) => {
  let storage = "none"; // "none" until mounted, then "ok" or "refused"
  let syncing = false;
  let syncAgain = false;
  let FS = null;

  // The store's folder made read-only: the game then plays on with its values kept for this run
  // and says so, as it does with an unwritable folder on the desktop.
  const refuse = (why) => {
    storage = "refused";
    try {
      FS.unmount(dataDir);
    } catch (e) {
      // Not mounted: nothing to undo.
    }
    FS.chmod(dataDir, 0o555);
    tell(
      "storage",
      "Progress is not being saved: this browser does not keep the game's progress after the page closes.",
    );
    console.warn(`furrow: browser storage refused (${why})`);
  };

  // Emscripten keeps one open connection per mounted folder; a closed one is dropped, so that
  // the next copy opens the database again.
  const connections = () => FS.filesystems.IDBFS.dbs;
  const watchConnection = () => {
    const db = connections()[dataDir];
    if (!db || db.furrowWatched) return;
    db.furrowWatched = true;
    db.onclose = () => {
      if (connections()[dataDir] === db) delete connections()[dataDir];
    };
  };
  const dropConnection = () => {
    const db = connections()[dataDir];
    delete connections()[dataDir];
    try {
      if (db) db.close();
    } catch (e) {
      // Closed already.
    }
  };

  const copy = (retried) => {
    FS.syncfs(false, (error) => {
      if (error && !retried) {
        console.warn(`furrow: saving to browser storage failed (${error}); opening it again`);
        dropConnection();
        copy(true);
        return;
      }
      watchConnection();
      syncing = false;
      if (error) {
        tell("save", "Progress is not being saved: this browser's storage refused it; the game plays on.");
        console.warn(`furrow: saving to browser storage failed again (${error})`);
      }
      if (syncAgain) {
        syncAgain = false;
        sync();
      }
    });
  };

  // Copies the store's files to IndexedDB; writes that come while a copy runs are copied after it.
  const sync = () => {
    if (storage !== "ok") return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    copy(false);
  };

  const mount = (module) => {
    FS = module.FS;
    FS.mkdir(dataDir);
    if (!window.indexedDB) {
      refuse("no IndexedDB");
      return;
    }
    try {
      FS.mount(FS.filesystems.IDBFS, {}, dataDir);
    } catch (error) {
      refuse(error);
      return;
    }
    module.addRunDependency("furrow-storage");
    FS.syncfs(true, (error) => {
      if (error) refuse(error);
      else storage = "ok";
      if (!error) watchConnection();
      module.removeRunDependency("furrow-storage");
    });
  };

  return { mount, sync, saved: () => storage === "ok" && !syncing && !syncAgain };
};
