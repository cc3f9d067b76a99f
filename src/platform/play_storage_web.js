// The page's play folder, /vilarota (game_folders_web.cpp names it), on
// emscripten's IDBFS: filled from the browser's IndexedDB before the game
// starts (a run dependency holds main back until then), and copied back each
// time the game has kept a file (Module.vilarotaKeepFiles, called by
// play_storage_web.cpp). Where the browser gives no storage (a private
// window, IndexedDB refused or failing) the folder stays in the page's memory
// and one line on the page and on the console says the saves won't outlive
// the page. Linked into the game with --pre-js.
//
// A copy is one IndexedDB transaction, begun and filled at once with the
// files changed (and removed) since the copies before it: the page may be
// gone as soon as the handler that asked returns (pagehide), and a
// transaction begun there still completes. (IDBFS's own copy reads the
// database before it writes, which a closing page never sees through.)
// Transactions on the store run in the order they were begun, so copies
// never overtake one another.
//
// What a test reads: window.vilarota.storage is 'loading', then 'persistent'
// or 'memory'; window.vilarota.storageBusy() is true while a copy is under
// way; each finished copy prints "Vilarota: the play folder is kept in the
// browser's storage" on the console.
(function () {
  var folder = '/vilarota';
  var page = typeof window == 'object' ? (window.vilarota = window.vilarota || {}) : {};
  var copying = 0;  // copies under way
  var sent = {};    // path -> the version in IndexedDB or on its way there
  page.storage = 'loading';
  page.storageBusy = function () { return copying > 0; };

  function described(error) {
    if (!error) return 'no reason given';
    return error.message || error.name || String(error);
  }

  // The page's line above the game ('' hides it).
  function sayOnPage(text) {
    var line = typeof document == 'object' && document.getElementById('storage');
    if (line) line.textContent = text;
  }

  function withoutStorage(why) {
    page.storage = 'memory';
    err('Vilarota: this browser keeps no files (' + why + '): the saved games are lost when the page closes');
    sayOnPage('Este navegador nao guarda arquivos: os jogos salvos se perdem ao fechar a pagina');
  }

  function copyFailed(why) {
    err('Vilarota: the browser did not keep the play folder (' + why + '); the next save tries again');
    sayOnPage('O navegador nao guardou os arquivos do jogo: o proximo salvamento tenta de novo');
  }

  // path -> version of every file and folder in the play folder now: its
  // node and time stamp, so a file put in place by a rename (every file the
  // game keeps is) is a new version even within the same millisecond.
  function localFiles() {
    var files = {};
    IDBFS.getLocalSet(FS.lookupPath(folder).node.mount, function (error, local) {
      if (error) throw error;
      Object.keys(local.entries).forEach(function (path) {
        files[path] = FS.stat(path).ino + ':' + local.entries[path].timestamp.getTime();
      });
    });
    return files;
  }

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
      FS.syncfs(true, function (error) {
        try {
          // Only a database actually opened counts: IDBFS reports some
          // failures to open one without an error.
          if (error || !IDBFS.dbs[folder]) return withoutStorage(described(error));
          page.storage = 'persistent';
          sent = localFiles();
        } catch (e) {
          withoutStorage(described(e));
        } finally {
          removeRunDependency('vilarota-storage');
        }
      });
    } catch (e) {
      withoutStorage(described(e));
      removeRunDependency('vilarota-storage');
    }
  }

  function copyOut() {
    var local = localFiles();
    var puts = Object.keys(local).filter(function (path) { return sent[path] !== local[path]; });
    var removals = Object.keys(sent).filter(function (path) { return !(path in local); });
    if (!puts.length && !removals.length) return;
    var transaction = IDBFS.dbs[folder].transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var failure = null;
    copying++;
    transaction.oncomplete = function () {
      copying--;
      out("Vilarota: the play folder is kept in the browser's storage");
      sayOnPage('');
    };
    // What did not arrive is sent again by the next copy.
    transaction.onabort = function () {
      copying--;
      puts.concat(removals).forEach(function (path) { sent[path] = 'not sent'; });
      copyFailed(described(failure || transaction.error));
    };
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    try {
      puts.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) throw error;
          store.put(entry, path);
        });
        sent[path] = local[path];
      });
      removals.forEach(function (path) {
        store.delete(path);
        delete sent[path];
      });
    } catch (e) {
      failure = e;
      transaction.abort();
      return;
    }
    // Committed now rather than when this task ends: a closing page may not
    // get to the end of its task.
    if (transaction.commit) transaction.commit();
  }

  Module.vilarotaKeepFiles = function () {
    if (page.storage != 'persistent') return;
    try {
      copyOut();
    } catch (e) {
      copyFailed(described(e));
    }
  };

  Module.preRun = [].concat(Module.preRun || [], [fillFolder]);
})();
