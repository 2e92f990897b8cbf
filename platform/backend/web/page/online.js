// The online board's settings of the page, asked of the server the page came from before the
// game starts (a run dependency of the module): `spaceshooter-online --web` answers
// online-settings.json, beside the page, with the board's address relative to that document
// and the board's two codes. A page served some other way gets no settings, and its board says
// it is offline. The codes are handed to the game once and not kept here; they never go to
// the console.
var OnlineSettings = (function () {
  var WAIT_MS = 5000;  // a server that does not answer must not hold the game back
  var text = '';

  function load() {
    if (!/^https?:$/.test(location.protocol)) return Promise.resolve();  // opened from a file
    var abort = window.AbortController ? new AbortController() : null;
    var timer = setTimeout(function () { if (abort) abort.abort(); }, WAIT_MS);
    return fetch('online-settings.json', {cache: 'no-store', signal: abort ? abort.signal : undefined})
        .then(function (response) {
          if (!response.ok) return;
          return response.json().then(function (s) {
            if (!s || typeof s !== 'object') return;
            var field = function (name) { return typeof s[name] === 'string' ? s[name] : ''; };
            text = JSON.stringify({
              // "lb/" next to the document is "http://HOST:PORT/lb/" for the game.
              webURL: field('webURL') ? new URL(field('webURL'), response.url).href : '',
              privateCode: field('privateCode'),
              publicCode: field('publicCode'),
            });
          });
        })
        .catch(function () { text = ''; })
        .then(function () { clearTimeout(timer); });
  }

  return {
    load: load,
    // The settings as JSON for the game ("" when there are none), once.
    take: function () {
      var t = text;
      text = '';
      return t;
    },
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('spaceshooter-online-settings');
  OnlineSettings.load().then(function () { removeRunDependency('spaceshooter-online-settings'); });
});
