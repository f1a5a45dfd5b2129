// Runs inside the module, before main: where the game finds its files and
// keeps its saves, and starting audio on the first touch.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // --preload-file puts assets/ and content/ here (cmake/web/Package.cmake).
  ENV['UPDRAFT_ASSET_ROOT'] = '/updraft';

  // Saves and preferences: the in-memory file system mirrors the page's
  // IndexedDB. Its copy is loaded before main (the game reads its prefs at
  // start) and written back after each file the game writes.
  var saves = '/saves';  // DesktopDataDirectory() in the browser
  FS.mkdir(saves);
  FS.mount(IDBFS, {}, saves);
  addRunDependency('updraft-saves');
  FS.syncfs(true, function (error) {
    if (error) err('Saved data could not be loaded: ' + error);
    removeRunDependency('updraft-saves');
  });

  // One write-back at a time; files written meanwhile go with the next one.
  var pending = false, syncing = false;
  function flush() {
    if (syncing || !pending) return;
    pending = false;
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) err('Saved data could not be stored: ' + error);
      syncing = false;
      flush();
    });
  }
  Module['updraftFilesWritten'] = function () {
    if (pending) return;
    pending = true;
    setTimeout(flush, 0);
  };
});

// Browsers start audio suspended until the user interacts, and a touchstart
// does not count as interaction: resume OpenAL's contexts on the first
// gesture that does.
(function () {
  function resumeAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume();
    }
  }
  ['touchend', 'pointerup', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
})();
