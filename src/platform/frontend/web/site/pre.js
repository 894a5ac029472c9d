// Runs before the game starts: the save folder comes back from IndexedDB, and the page gets its
// hooks for copying saves there and for leaving.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('digbridge-saves');
  FS.syncfs(true, function (err) {
    // An unreadable copy starts fresh; the save store says so once when it opens.
    if (err) console.warn('digbridge: the saved game could not be read (' + err + ')');
    removeRunDependency('digbridge-saves');
  });
});

// Copies the save folder to IndexedDB after each save; writes during a copy are copied after it.
Module.digSaveCopies = 0;
Module.digSyncSaves = function () {
  if (Module.digSyncing) {
    Module.digSyncAgain = true;
    return;
  }
  Module.digSyncing = true;
  FS.syncfs(false, function (err) {
    Module.digSyncing = false;
    if (err) console.warn('digbridge: the game could not be saved in this browser (' + err + ')');
    else Module.digSaveCopies++;
    if (Module.digSyncAgain) {
      Module.digSyncAgain = false;
      Module.digSyncSaves();
    }
  });
};

// Leaving the page runs the game's quit hooks; a page brought back from the browser's cache starts anew.
window.addEventListener('pagehide', function () {
  if (Module.calledRun && Module._dig_quit) Module._dig_quit();
});
window.addEventListener('pageshow', function (e) {
  if (e.persisted) location.reload();
});
