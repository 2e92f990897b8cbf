// The preferences store of the browser, on the page's side. IndexedDB database "spaceshooter":
// object store "prefs" holds one record {key, type (0 int, 1 float, 2 text), value} per key,
// and "device" this device's secret for the online login and the name it last logged in with. Everything is read before the game
// starts (a run dependency of the module). Each write goes to IndexedDB at once; until its
// transaction completes the write is also kept in localStorage ("spaceshooter.unsaved"), and
// a start finds it there and saves it again, so a reload or a closed tab loses nothing.
var WebStore = (function () {
  var DB_NAME = 'spaceshooter';
  var UNSAVED = 'spaceshooter.unsaved';
  var CLEARED = '\u0000cleared';  // an entry of the unsaved writes: the store was cleared
  var db = null;
  var values = new Map();    // key -> record, as the game sees them
  var unsaved = new Map();   // key (or CLEARED) -> record not yet confirmed by IndexedDB
  var secret = '';
  var socialName = '';

  function keepUnsaved() {
    try {
      if (unsaved.size === 0) localStorage.removeItem(UNSAVED);
      else localStorage.setItem(UNSAVED, JSON.stringify(Array.from(unsaved.values())));
    } catch (e) {
      // No localStorage (a private window may refuse it): IndexedDB alone then.
    }
  }

  // Whether this browser keeps anything for the page: a private window may refuse both.
  function localStorageWorks() {
    try {
      localStorage.setItem('spaceshooter.probe', '1');
      localStorage.removeItem('spaceshooter.probe');
      return true;
    } catch (e) {
      return false;
    }
  }

  function readUnsaved() {
    try {
      return JSON.parse(localStorage.getItem(UNSAVED) || '[]');
    } catch (e) {
      return [];
    }
  }

  // Sends one change to IndexedDB: a record, or the CLEARED entry that empties the store.
  function save(entryKey, record) {
    unsaved.set(entryKey, record);
    keepUnsaved();
    if (!db) return;  // kept in localStorage only (IndexedDB unavailable)
    var tx;
    try {
      tx = db.transaction('prefs', 'readwrite');
    } catch (e) {
      return;  // the database closed (the page is going away): the unsaved entry remains
    }
    var store = tx.objectStore('prefs');
    if (entryKey === CLEARED) store.clear();
    else store.put(record);
    tx.oncomplete = function () {
      if (unsaved.get(entryKey) === record) {
        unsaved.delete(entryKey);
        keepUnsaved();
      }
    };
  }

  function applyUnsaved(list) {
    list.forEach(function (r) {
      if (!r || typeof r.key !== 'string') return;
      if (r.key === CLEARED) {
        values.clear();
        save(CLEARED, r);
      } else {
        values.set(r.key, r);
        save(r.key, r);
      }
    });
  }

  function open() {
    return new Promise(function (resolve) {
      var pending = readUnsaved();
      function done() {
        applyUnsaved(pending);
        resolve();
      }
      if (!window.indexedDB) {
        console.warn('spaceshooter: no IndexedDB here; progress lasts for this visit only');
        done();
        return;
      }
      var request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = function () {
        request.result.createObjectStore('prefs', {keyPath: 'key'});
        request.result.createObjectStore('device', {keyPath: 'key'});
      };
      request.onerror = function () {
        console.warn('spaceshooter: IndexedDB cannot be opened; progress lasts for this visit only');
        done();
      };
      request.onsuccess = function () {
        db = request.result;
        var tx = db.transaction(['prefs', 'device'], 'readonly');
        tx.objectStore('prefs').getAll().onsuccess = function (event) {
          event.target.result.forEach(function (r) { values.set(r.key, r); });
        };
        tx.objectStore('device').get('secret').onsuccess = function (event) {
          var r = event.target.result;
          secret = r && typeof r.value === 'string' ? r.value : '';
        };
        tx.objectStore('device').get('name').onsuccess = function (event) {
          var r = event.target.result;
          socialName = r && typeof r.value === 'string' ? r.value : '';
        };
        tx.oncomplete = done;
        tx.onerror = tx.onabort = function () {
          values.clear();
          done();
        };
      };
    });
  }

  return {
    open: open,
    records: function () { return Array.from(values.values()); },
    put: function (key, type, value) {
      var record = {key: key, type: type, value: value};
      values.set(key, record);
      save(key, record);
    },
    clear: function () {
      values.clear();
      unsaved.clear();
      save(CLEARED, {key: CLEARED});
    },
    deviceSecret: function () { return secret; },
    keepDeviceSecret: function (value) {
      secret = value;
      if (db) db.transaction('device', 'readwrite').objectStore('device').put({key: 'secret', value: value});
    },
    socialName: function () { return socialName; },
    keepSocialName: function (value) {
      socialName = value;
      if (db) db.transaction('device', 'readwrite').objectStore('device').put({key: 'name', value: value});
    },
    // Resolves once every write so far is in IndexedDB (tests, and the page before it goes).
    flushed: function () {
      return new Promise(function (resolve) {
        (function check() {
          if (unsaved.size === 0 || !db) resolve();
          else setTimeout(check, 5);
        })();
      });
    },
    unsavedCount: function () { return unsaved.size; },
    // Where writes are kept: 2 IndexedDB, 1 localStorage only, 0 nowhere (this visit only).
    keeping: function () { return db ? 2 : (localStorageWorks() ? 1 : 0); },
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('spaceshooter-store');
  WebStore.open().then(function () { removeRunDependency('spaceshooter-store'); });
});
