// The page as a phone's app: full screen and landscape on the first tap (or the cover's button),
// the game paused when the phone is turned upright mid-level, the sound stopped while the page is
// hidden, the screen kept awake while it shows, the screen's cut-outs handed to the game, and a
// small page of thanks when the game is quit.
"use strict";

window.FurrowDevice = (canvas, audio) => {
  const root = document.documentElement;
  let game = null; // the running module, once started

  // Fullscreen and landscape need a gesture. Desktop browsers and some phones refuse the lock;
  // the game fits any shape.
  const goFullscreen = () => {
    if (!root.requestFullscreen || document.fullscreenElement) return Promise.resolve();
    return root
      .requestFullscreen({ navigationUI: "hide" })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  };
  canvas.addEventListener("pointerdown", goFullscreen, { once: true });
  document.getElementById("turn-play").addEventListener("click", goFullscreen);

  // -- the screen's cut-outs, in CSS pixels, for the game's safe area --------------------------
  const probe = document.getElementById("safe");
  const safeArea = () => {
    const s = getComputedStyle(probe);
    return [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(
      (v) => parseFloat(v) || 0,
    );
  };

  // -- turned upright ---------------------------------------------------------------------------
  // The cover hides the game; the level is paused under it as its player would pause it, so that
  // turning back finds the pause panel up. A level that starts under the cover (it was loading,
  // or an ad was up) is paused as soon as it can be.
  const upright = window.matchMedia("(orientation: portrait) and (pointer: coarse)");
  let pausing = null;
  const coverShown = () => {
    clearInterval(pausing);
    pausing = null;
    if (!upright.matches || !game) return;
    const pause = () => game.ccall("furrow_pause_if_playing", "number", [], []);
    pause();
    pausing = setInterval(pause, 250);
  };
  upright.addEventListener("change", coverShown);

  // -- hidden and shown -------------------------------------------------------------------------
  let wakeLock = null;
  const keepAwake = () => {
    if (!navigator.wakeLock || document.hidden || wakeLock) return;
    navigator.wakeLock.request("screen").then(
      (lock) => {
        wakeLock = lock;
        // The browser lets go of it when the page is hidden; it is asked for again on return.
        lock.addEventListener("release", () => {
          wakeLock = null;
        });
      },
      (error) => console.warn(`furrow: the screen may sleep (${error && error.message})`),
    );
  };
  // The worklet's, or SDL's where the browser has no worklet.
  const audioContext = () => audio.context() || (game && game.SDL2 ? game.SDL2.audioContext : null);
  document.addEventListener("visibilitychange", () => {
    const context = audioContext();
    if (document.hidden) {
      if (context && context.state === "running") context.suspend();
      return;
    }
    if (context && context.state === "suspended") context.resume();
    keepAwake();
  });

  // -- quit -------------------------------------------------------------------------------------
  const thanks = () => {
    document.body.classList.add("over");
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
    document.getElementById("again").focus();
  };
  // A fresh launch: the game starts from its splash again.
  document.getElementById("again").addEventListener("click", () => window.location.reload());

  return {
    safeArea,
    thanks,
    started: (module) => {
      game = module;
      keepAwake();
      coverShown();
    },
    audioContext,
  };
};
