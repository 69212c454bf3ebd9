// Saves in a web page: the folder of the preference store lives in IndexedDB through emscripten's
// IDBFS. It is read back before the game starts, and every batch the store's writer commits
// (between frames, on a timer of the page's) copies the folder to IndexedDB in one transaction
// (Module.persistSaves), so a batch lands there whole or not at all; a closed tab or a reload
// keeps the last one that landed.
(function () {
  var dir = '/saves';
  var syncing = false;
  var again = false;
  var stamp = 0;
  var readBack = false;

  // IDBFS copies only files whose time changed; a save in the same millisecond as the last copy
  // would be skipped. Every copy therefore stamps every file newer than the one before.
  function touchAll(path) {
    var names = FS.readdir(path);
    for (var i = 0; i < names.length; i++) {
      if (names[i] === '.' || names[i] === '..') continue;
      var p = path + '/' + names[i];
      var mode = FS.stat(p).mode;
      if (FS.isDir(mode)) {
        touchAll(p);
      } else if (FS.isFile(mode)) {
        stamp = Math.max(Date.now(), stamp + 1);
        FS.utime(p, stamp, stamp);
      }
    }
  }

  Module['persistSaves'] = function () {
    // Saves that could not be read back are not written over: they stay for a later visit.
    if (!readBack) return;
    if (syncing) {
      again = true;  // one more copy once this one is done, with whatever was saved meanwhile
      return;
    }
    syncing = true;
    touchAll(dir);
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) err('saved progress could not be written to the browser storage: ' + error);
      if (Module['onSavesPersisted']) Module['onSavesPersisted'](!error);
      if (again) {
        again = false;
        Module['persistSaves']();
      }
    });
  };

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    // The game keeps its store under $XDG_DATA_HOME/mission-strike/.
    ENV['XDG_DATA_HOME'] = dir;
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) {
        err('saved progress could not be read from the browser storage (' + error +
            '); this visit keeps its saves in memory only');
      } else {
        readBack = true;
      }
      removeRunDependency('saves');
    });
  });
})();
