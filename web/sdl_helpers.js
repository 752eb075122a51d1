// SDL's JavaScript, compiled in from its own source rather than Emscripten's port, calls these
// runtime helpers; the port would have asked for them, so this library does.
mergeInto(LibraryManager.library, {
  furrow_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  furrow_sdl_helpers: function () {},
});
