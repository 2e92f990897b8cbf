// The kept runs on the page's side: the IndexedDB database "spaceshooter-runs" (beside the
// preferences' "spaceshooter", so that adding it needs no new version of that one, which a tab
// of an earlier version would hold back), object store "runs", one record {name, bytes} per
// recording file. The files are read before the game starts and handed to it once; the game
// holds them from then on and sends each change here. The changes the game makes in one
// moment (a run, the best, the oldest run gone) go into one transaction: a tab closed midway
// keeps the old files or the new ones, never half of them, so the best run is never lost.
var RunShelf = (function () {
  var DB_NAME = 'spaceshooter-runs';
  var db = null;      // null: IndexedDB unavailable (or taken over), runs last for this visit
  var read = [];     // the files read at the start, until the game takes them
  var current = null;  // the transaction of this moment's changes
  var pending = 0;   // transactions not yet committed

  function begin() {
    var tx = db.transaction('runs', 'readwrite', {durability: 'strict'});
    var settled = false;
    pending += 1;
    function settle() {
      if (settled) return;
      settled = true;
      pending -= 1;
      if (current === tx) current = null;
    }
    tx.oncomplete = settle;
    tx.onabort = function () {
      settle();
      console.warn('spaceshooter: a kept run could not be saved: ' +
                   ((tx.error && tx.error.message) || 'the transaction was aborted'));
    };
    return tx;
  }

  // Applies one change within this moment's transaction; a transaction of an earlier moment
  // no longer takes requests, and a new one is begun.
  function change(apply) {
    if (!db) return;  // no IndexedDB: the runs last for this visit
    for (var attempt = 0; attempt < 2; ++attempt) {
      try {
        if (!current) current = begin();
        apply(current.objectStore('runs'));
        return;
      } catch (e) {
        current = null;
        if (attempt === 1) console.warn('spaceshooter: a kept run could not be saved: ' + e.message);
      }
    }
  }

  // Opens the database and reads its files; without IndexedDB the runs last for this visit.
  function openShelf() {
    return new Promise(function (resolve) {
      if (!window.indexedDB) {
        resolve();
        return;
      }
      var request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        resolve();
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore('runs', {keyPath: 'name'});
      };
      request.onerror = function () {
        console.warn('spaceshooter: IndexedDB cannot be opened; runs are kept for this visit only');
        resolve();
      };
      request.onsuccess = function () {
        var database = request.result;
        database.onversionchange = function () {  // a later version of the page takes over
          database.close();
          db = null;
        };
        var all = database.transaction('runs', 'readonly').objectStore('runs').getAll();
        all.onsuccess = function () {
          db = database;
          read = all.result.filter(function (r) {
            return r && typeof r.name === 'string' && r.bytes instanceof Uint8Array;
          });
          resolve();
        };
        all.onerror = function () {
          console.warn('spaceshooter: the kept runs cannot be read; runs are kept for this visit only');
          resolve();
        };
      };
    });
  }

  return {
    open: openShelf,
    files: function () { return read; },
    forgetRead: function () { read = []; },
    put: function (name, bytes) {
      change(function (store) { store.put({name: name, bytes: bytes}); });
    },
    remove: function (name) {
      change(function (store) { store.delete(name); });
    },
    // Resolves once every change so far is in IndexedDB (tests).
    flushed: function () {
      return new Promise(function (resolve) {
        (function check() {
          if (pending === 0) resolve();
          else setTimeout(check, 5);
        })();
      });
    },
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('spaceshooter-runs');
  RunShelf.open().then(function () { removeRunDependency('spaceshooter-runs'); });
});

// The page goes away (a closed tab, or a phone dropping a page it hid): the run under way is
// kept as it stands, as when the page is hidden.
window.addEventListener('pagehide', function () {
  if (Module._web_page_leaving) Module._web_page_leaving();
});
