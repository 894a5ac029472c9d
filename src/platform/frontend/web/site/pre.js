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

// Copies the save folder to IndexedDB when the game asks (it asks for one copy at a time) and
// tells it how that went.
Module.digCopySaves = function () {
  FS.syncfs(false, function (err) {
    let why = '';
    if (err) why = String((err.errno !== undefined ? 'file system error ' + err.errno : err.message || err.name) || err) || 'no reason given';
    if (Module._dig_saves_copied) Module.ccall('dig_saves_copied', null, ['string'], [why]);
  });
};

// Leaving the page runs the game's quit hooks; a page brought back from the browser's cache starts anew.
window.addEventListener('pagehide', function () {
  if (Module.calledRun && Module._dig_quit) Module._dig_quit();
});
window.addEventListener('pageshow', function (e) {
  if (e.persisted) location.reload();
});
