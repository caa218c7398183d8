"use strict";
// The page around the game: it makes sure no other tab plays the same profile, downloads the
// program and the game's files with a progress bar (through the service worker, which keeps them
// for the next visit and for play offline), fills the profile's folder from IndexedDB, starts
// the game, and hands it the page's own events: the tab hidden (the game pauses, the profile is
// saved) and the first tap (full screen, landscape). window.fpsgame.run(line) runs one console
// command and returns what it printed.
(() => {
  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  const bar = document.getElementById("bar");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  // The profile's folder in the game's file system, kept in IndexedDB; and the browser lock that
  // one tab holds on it for as long as it plays.
  const kProfileFolder = "/profile";
  const kProfileLock = "fpsgame-profile";

  let started = null;
  const ready = new Promise((resolve) => { started = resolve; });

  function say(text) { message.textContent = text; }
  function showError(text) {
    cover.classList.remove("gone");
    bar.style.display = "none";
    say(text);
  }

  window.fpsgame = {
    // Resolves once the game runs its frames.
    ready,
    run(line) {
      if (!window.Module || !Module.fpsgameRunning) throw new Error("the game has not started");
      return Module.ccall("fpsgame_run", "string", ["string"], [String(line)]);
    },
    // Pictures the game has shown so far (none while it holds its frame for a save).
    framesShown() { return window.Module && Module.fpsgameRunning ? Module._fpsgame_frames_shown() : 0; },
  };

  // Bytes of each file a start downloads, and what has come so far.
  const progress = { total: 0, done: {} };
  function showProgress() {
    const done = Object.values(progress.done).reduce((a, b) => a + b, 0);
    const share = progress.total > 0 ? Math.min(1, done / progress.total) : 0;
    fill.style.width = (share * 100).toFixed(1) + "%";
    bar.setAttribute("aria-valuenow", String(Math.round(share * 100)));
    say("Downloading… " + (done / 1048576).toFixed(1) + " of " + (progress.total / 1048576).toFixed(1) + " MB");
  }

  async function download(name, version) {
    const response = await fetch(name + "?v=" + version);
    if (!response.ok) throw new Error("cannot download " + name + ": HTTP " + response.status);
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      size += value.length;
      progress.done[name] = size;
      showProgress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  // The first visit's downloads go through the service worker, so that they are kept.
  async function underServiceWorker() {
    if (!("serviceWorker" in navigator)) return;
    try {
      await navigator.serviceWorker.register("sw.js");
    } catch (error) {
      return;  // a page without one still plays; it only cannot start offline
    }
    if (navigator.serviceWorker.controller) return;
    await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
      setTimeout(resolve, 3000);
    });
  }

  function saveProfile() {
    if (window.Module && Module.fpsgameRunning) Module.FS.syncfs(false, () => {});
  }

  function listenToThePage() {
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState !== "hidden" || !Module.fpsgameRunning) return;
      Module._fpsgame_hidden();
      saveProfile();
    });
    window.addEventListener("pagehide", saveProfile);
    // Full screen and landscape need a tap of the player's.
    const fullScreen = () => {
      for (const kind of ["touchend", "click"]) document.removeEventListener(kind, fullScreen, true);
      const root = document.documentElement;
      if (document.fullscreenElement || !root.requestFullscreen) return;
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null))
        .catch(() => {});
    };
    for (const kind of ["touchend", "click"]) document.addEventListener(kind, fullScreen, true);
    // No page zoom from a pinch or a double tap, no menu from a long press.
    document.addEventListener("touchmove", (event) => event.preventDefault(), { passive: false });
    document.addEventListener("gesturestart", (event) => event.preventDefault());
  }

  async function start() {
    await underServiceWorker();
    const listing = await (await fetch("files.json", { cache: "no-cache" })).json();
    progress.total = listing.files["fpsgame.wasm"] + listing.files["fpsgame.data"] + listing.files["fpsgame.js"];
    showProgress();
    const [wasm, data] = await Promise.all([download("fpsgame.wasm", listing.version),
                                            download("fpsgame.data", listing.version)]);
    say("Starting…");
    window.Module = {
      canvas,
      wasmBinary: wasm,
      getPreloadedPackage: () => data.buffer,
      locateFile: (path) => path + "?v=" + listing.version,
      preRun: [() => {
        const FS = Module.FS;
        FS.mkdir(kProfileFolder);
        FS.mount(FS.filesystems.IDBFS, {}, kProfileFolder);
        Module.addRunDependency("profile");
        FS.syncfs(true, (error) => {
          if (error) {
            showError("The saved game cannot be read from this browser's storage: " + (error.message || error));
            return;
          }
          Module.removeRunDependency("profile");
        });
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      fpsgameShowError: (text) => { Module.fpsgameRunning = false; showError(text); },
      fpsgameStarted: () => {
        Module.fpsgameRunning = true;
        cover.classList.add("gone");
        listenToThePage();
        started();
      },
    };
    const script = document.createElement("script");
    script.src = "fpsgame.js?v=" + listing.version;
    script.onerror = () => showError("cannot download fpsgame.js");
    document.body.appendChild(script);
  }

  function begin() {
    start().catch((error) => showError("The game could not start: " + (error.message || error)));
  }

  // A second tab on the same profile is turned away, as a second instance of the program is.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kProfileLock, { ifAvailable: true }, (lock) => {
      if (!lock) {
        showError("profile is open in another instance: this game is already open in another tab or window");
        return undefined;
      }
      begin();
      return new Promise(() => {});  // held for the life of the page
    });
  } else {
    begin();
  }
})();
