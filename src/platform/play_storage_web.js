// The page's play folder, /vilarota (game_folders_web.cpp names it), on
// emscripten's IDBFS: filled from the browser's IndexedDB before the game
// starts (a run dependency holds main back until then), and copied back each
// time the game has kept a file (Module.vilarotaKeepFiles, called by
// play_storage_web.cpp). Where the browser gives no storage (a private
// window, IndexedDB refused or failing) the folder stays in the page's memory
// and one line on the page and on the console says the saves won't outlive
// the page. Linked into the game with --pre-js.
//
// What a test reads: window.vilarota.storage is 'loading', then 'persistent'
// or 'memory'; window.vilarota.storageBusy() is true while a copy is under
// way or waiting; each finished copy prints "Vilarota: the play folder is kept
// in the browser's storage" on the console.
(function () {
  var folder = '/vilarota';
  var copyTimeoutMs = 10000;
  var page = typeof window == 'object' ? (window.vilarota = window.vilarota || {}) : {};
  var copying = 0;      // copies under way
  var waiting = false;  // a file was kept after the copy under way began
  page.storage = 'loading';
  page.storageBusy = function () { return copying > 0 || waiting; };

  function described(error) {
    if (!error) return 'no reason given';
    return error.message || error.name || String(error);
  }

  function withoutStorage(why) {
    page.storage = 'memory';
    err('Vilarota: this browser keeps no files (' + why + '): the saved games are lost when the page closes');
    var line = typeof document == 'object' && document.getElementById('storage');
    if (line) line.textContent = 'Este navegador nao guarda arquivos: os jogos salvos se perdem ao fechar a pagina';
  }

  function folderMount() { return FS.lookupPath(folder).node.mount; }

  // Only a database actually opened counts: IDBFS reports some failures to
  // open one without an error.
  function opened() { return !!IDBFS.dbs[folder]; }

  function fillFolder() {
    FS.mkdir(folder);
    var storage = null;
    try {
      storage = typeof indexedDB == 'object' ? indexedDB : null;
    } catch (e) {  // some private windows throw on the very name
      return withoutStorage(described(e));
    }
    if (!storage) return withoutStorage('no IndexedDB');
    addRunDependency('vilarota-storage');
    try {
      FS.mount(IDBFS, {}, folder);
      IDBFS.syncfs(folderMount(), true, function (error) {
        try {
          if (error || !opened()) withoutStorage(described(error));
          else page.storage = 'persistent';
        } finally {
          removeRunDependency('vilarota-storage');
        }
      });
    } catch (e) {
      withoutStorage(described(e));
      removeRunDependency('vilarota-storage');
    }
  }

  // One copy of the folder to IndexedDB. A copy that never answers (IDBFS
  // drops some transaction errors) counts as failed after copyTimeoutMs.
  function copyOut() {
    copying++;
    waiting = false;
    var settled = false;
    function done(error) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      copying--;
      if (error) err('Vilarota: the browser did not keep the play folder (' + described(error) + '); the next save tries again');
      else out("Vilarota: the play folder is kept in the browser's storage");
      if (waiting && copying == 0) copyOut();
    }
    var timer = setTimeout(function () { done(new Error('no answer in ' + copyTimeoutMs / 1000 + ' s')); }, copyTimeoutMs);
    try {
      IDBFS.syncfs(folderMount(), false, done);
    } catch (e) {
      done(e);
    }
  }

  // A file kept while a copy is under way waits for it to end, as that copy
  // may have read the folder already. `now`: the page may close at any
  // moment, so what waits is copied at once.
  Module.vilarotaKeepFiles = function (now) {
    if (page.storage != 'persistent') return;
    if (now) {
      if (waiting) copyOut();
    } else if (copying == 0) {
      copyOut();
    } else {
      waiting = true;
    }
  };

  Module.preRun = [].concat(Module.preRun || [], [fillFolder]);
})();
