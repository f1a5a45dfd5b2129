// Runs inside the module, before main: where the game finds its files and
// keeps its saves, files and recordings for scripts that drive the page,
// starting audio on the first touch, keeping the screen on during a run,
// telling the game when the safe-area insets may have moved, and the service
// worker that keeps the game for offline play.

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
  // What this tab last saw in IndexedDB: path -> time stamp. Another tab may
  // write there too; what it wrote is never removed or overwritten blindly.
  var known = {};
  function remember(remote) {
    known = {};
    for (var p in remote.entries) known[p] = remote.entries[p].timestamp.getTime();
  }
  addRunDependency('updraft-saves');
  FS.syncfs(true, function (error) {
    if (error) err('Saved data could not be loaded: ' + error);
    IDBFS.getRemoteSet(FS.lookupPath(saves).node.mount, function (e, remote) {
      if (!e) remember(remote);
      removeRunDependency('updraft-saves');
    });
  });

  // The best score is a monotonic fact: a copy another tab stored is merged
  // by the game, which keeps the larger (updraft_page_merge_best).
  var best = saves + '/PL_DATA.dat', theirs = '/updraft-their-best';

  // One tab's write-back at a time (Web Locks, where the browser has them):
  // it takes in what other tabs stored since this tab last looked, merges the
  // best, removes only what this tab itself removed, and stores what changed.
  function writeBack(done) {
    var mount = FS.lookupPath(saves).node.mount;
    IDBFS.getLocalSet(mount, function (error, local) {
      if (error) return done(error);
      IDBFS.getRemoteSet(mount, function (error, remote) {
        if (error) return done(error);
        var changedThere = function (p) {
          return remote.entries[p] && remote.entries[p].timestamp.getTime() !== known[p];
        };
        var tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME), failed = null;
        tx.onerror = function (e) { failed = failed || tx.error; e.preventDefault(); };
        tx.oncomplete = function () {
          IDBFS.getRemoteSet(mount, function (e, after) {
            if (!e) remember(after);
            done(failed);
          });
        };
        tx.onabort = function () { done(failed || tx.error); };
        var pending = 0, pushes = [];
        function step() { if (--pending === 0) pushes.forEach(push); }
        function push(p) {
          IDBFS.loadLocalEntry(p, function (e, entry) {
            if (e) return (failed = failed || e);
            IDBFS.storeRemoteEntry(store, p, entry, function (e2) { if (e2) failed = failed || e2; });
          });
        }
        // Pulled first: what another tab stored that this one has not seen.
        Object.keys(remote.entries).sort().forEach(function (p) {
          if (!changedThere(p)) return;
          var mine = local.entries[p] && (known[p] === undefined || local.entries[p].timestamp.getTime() !== known[p]);
          if (mine && p !== best) return;  // changed here too: this tab's copy is the later word
          ++pending;
          IDBFS.loadRemoteEntry(store, p, function (e, entry) {
            if (e) failed = failed || e;
            else if (p === best && local.entries[p] && FS.isFile(entry.mode)) {
              FS.writeFile(theirs, entry.contents);
              Module['_updraft_page_merge_best']();
            } else {
              IDBFS.storeLocalEntry(p, entry, function (e2) { if (e2) failed = failed || e2; });
            }
            step();
          });
        });
        // Then pushed: what changed here since this tab last looked.
        IDBFS.getLocalSet(mount, function (e, now) {
          if (e) { failed = failed || e; return; }
          Object.keys(now.entries).sort().forEach(function (p) {
            var there = remote.entries[p];
            if (!there || now.entries[p].timestamp.getTime() !== there.timestamp.getTime()) pushes.push(p);
          });
          // Removed only where this tab knew the file and removed it itself.
          Object.keys(remote.entries).forEach(function (p) {
            if (!now.entries[p] && known[p] !== undefined && !changedThere(p))
              IDBFS.removeRemoteEntry(store, p, function (e2) { if (e2) failed = failed || e2; });
          });
          if (pending === 0) pushes.forEach(push);
        });
      });
    });
  }
  function locked(body) {
    if (navigator.locks && navigator.locks.request)
      navigator.locks.request('updraft-saves', function () { return new Promise(body); });
    else body(function () {});
  }

  // One write-back at a time; files written meanwhile go with the next one.
  var pending = false, syncing = false;
  function flush() {
    if (syncing || !pending) return;
    pending = false;
    syncing = true;
    locked(function (release) {
      writeBack(function (error) {
        if (error) err('Saved data could not be stored: ' + error);
        syncing = false;
        release();
        Module['updraftSavesStored'] = (Module['updraftSavesStored'] || 0) + 1;
        flush();
      });
    });
  }
  Module['updraftFilesWritten'] = function () {
    if (pending) return;
    pending = true;
    setTimeout(flush, 0);
  };
});

// Files a script driving the page puts in place before the game starts (its
// tests replay recordings there): window.updraftFiles maps a path to the
// file's bytes in base64, as window.updraftArguments gives the options.
Module['preRun'].push(function () {
  var files = window.updraftFiles;
  if (!files || typeof files !== 'object') return;
  Object.keys(files).forEach(function (path) {
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, Uint8Array.from(atob(files[path]), function (c) { return c.charCodeAt(0); }));
  });
});

// The session's recording: a replay file's bytes (app/replay.h), which the
// desktop build plays with --replay. The game-over page offers it as a
// download; the page's tests take it from here.
Module['updraftRecording'] = function () {
  var at = Module['_updraft_page_recording']();
  return HEAPU8.slice(at, at + Module['_updraft_page_recording_size']());
};
(function () {
  var link = null;
  Module['updraftGameOverChanged'] = function (over) {
    if (!link && over) {
      link = document.createElement('a');
      link.id = 'save-replay';
      link.textContent = 'Save the replay';
      link.style.cssText = 'position:fixed;left:50%;transform:translateX(-50%);' +
        'bottom:calc(10px + env(safe-area-inset-bottom, 0px));padding:6px 14px;border-radius:14px;' +
        'background:rgba(0,0,0,0.45);color:#fff;font:13px sans-serif;text-decoration:none;z-index:5';
      link.addEventListener('click', function () {
        if (link.href) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([Module['updraftRecording']()], { type: 'application/octet-stream' }));
        link.download = 'updraft-' + new Date().toISOString().slice(0, 19).replace(/[T:]/g, '-') + '.replay';
      });
      document.body.appendChild(link);
    }
    if (link) link.style.display = over ? 'block' : 'none';
  };
})();

// Making an AudioContext takes a phone tens of milliseconds: one is made
// while the game's files still download, in a task of its own, and the
// game's sound (OpenAL's alcCreateContext) gets that one instead of making
// its own inside the start's one long task.
(function () {
  var Native = window.AudioContext || window.webkitAudioContext;
  if (!Native) return;
  var early = null;
  setTimeout(function () {
    try { early = new Native(); } catch (e) { early = null; }
  }, 0);
  function AudioContextMadeEarly(options) {
    if (early && options === undefined) {
      var made = early;
      early = null;
      return made;
    }
    return options === undefined ? new Native() : new Native(options);
  }
  AudioContextMadeEarly.prototype = Native.prototype;
  window.AudioContext = AudioContextMadeEarly;
  if (window.webkitAudioContext) window.webkitAudioContext = AudioContextMadeEarly;
})();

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

// The screen stays on while a run goes (the game calls updraftRunChanged).
// Browsers drop the lock whenever the page is hidden: it is asked for again
// when the page comes back and the run still goes.
(function () {
  var wanted = false, lock = null, asking = false;
  function update() {
    if (!navigator.wakeLock) return;
    if (wanted && !lock && !asking && document.visibilityState === 'visible') {
      asking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        asking = false;
        lock = l;
        l.addEventListener('release', function () { if (lock === l) lock = null; });
        if (!wanted) update();
      }, function () { asking = false; });  // refused (battery saver, no permission): the screen may sleep
    } else if (!wanted && lock) {
      var l = lock;
      lock = null;
      l.release().catch(function () {});
    }
  }
  Module['updraftRunChanged'] = function (running) {
    wanted = running;
    update();
  };
  document.addEventListener('visibilitychange', update);
})();

// The game reads the safe-area insets again after anything that may move
// them: a rotation, a browser bar that comes or goes.
(function () {
  function changed() { Module['updraftSafeAreaChanged'] = true; }
  window.addEventListener('resize', changed);
  window.addEventListener('orientationchange', changed);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', changed);
})();

// Once the game runs, its files are all here: the service worker keeps a
// copy (revalidated with the server, so nothing downloads twice). Only where
// the browser allows one: https, or localhost.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // Registering again does not look for a new build by itself: update() does.
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    return registration.update();
  }).catch(function (e) {
    if (navigator.onLine) err('The game cannot be kept for offline play: ' + e);
  });
});
