// The kept runs on the page's side: object store "runs" of the IndexedDB database
// "spaceshooter" (opened by store.js with the preferences), one record {name, bytes} per
// recording file. The files are read before the game starts and handed to it once; the game
// holds them from then on and sends each change here. The changes the game makes in one
// moment (a run, the best, the oldest run gone) go into one transaction: a tab closed midway
// keeps the old files or the new ones, never half of them, so the best run is never lost.
var RunShelf = (function () {
  var db = null;
  var read = [];     // the files read at the start, until the game takes them
  var open = null;   // the transaction of this moment's changes
  var pending = 0;   // transactions not yet committed

  function begin() {
    var tx = db.transaction('runs', 'readwrite', {durability: 'strict'});
    var settled = false;
    pending += 1;
    function settle() {
      if (settled) return;
      settled = true;
      pending -= 1;
      if (open === tx) open = null;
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
        if (!open) open = begin();
        apply(open.objectStore('runs'));
        return;
      } catch (e) {
        open = null;
        if (attempt === 1) console.warn('spaceshooter: a kept run could not be saved: ' + e.message);
      }
    }
  }

  return {
    // From store.js once the database is open: the database and the records it holds.
    opened: function (database, records) {
      db = database;
      read = (records || []).filter(function (r) {
        return r && typeof r.name === 'string' && r.bytes instanceof Uint8Array;
      });
    },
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

// The page goes away (a closed tab, or a phone dropping a page it hid): the run under way is
// kept as it stands, as when the page is hidden.
window.addEventListener('pagehide', function () {
  if (Module._web_page_leaving) Module._web_page_leaving();
});
