// Installing the game and playing it offline. On a secure page (https, or this computer as
// localhost) the service worker (sw.js) keeps the game's files, and the browser offers to
// install the game to the home screen (manifest.webmanifest). Browsers allow neither on a
// plain-http page, such as the server's address on the Wi-Fi: the game plays as it is, and the
// start prompt says once on this device why it cannot be installed.
var Offline = (function () {
  var NOTE_SHOWN = 'spaceshooter.install-note-shown';
  var NOTE = 'To install the game and play it offline, open it over https (or as localhost ' +
             'on the computer that serves it). Over plain http it plays as it is.';

  function noteOnce() {
    try {
      if (localStorage.getItem(NOTE_SHOWN)) return;
      localStorage.setItem(NOTE_SHOWN, '1');
    } catch (e) {
      return;  // no storage: no way to say it only once
    }
    var prompt = document.getElementById('start');
    if (!prompt) return;
    var note = document.createElement('p');
    note.id = 'install-note';
    note.textContent = NOTE;
    note.style.cssText = 'margin:0;padding:0 2em;max-width:32em;text-align:center;' +
                         'font-size:max(12px,min(3.6vw,2.1vh));color:#9fb0d8';
    prompt.appendChild(note);
  }

  function start() {
    if (!/^https?:$/.test(location.protocol)) return 'file';  // opened from a file
    if (!window.isSecureContext) {
      noteOnce();
      return 'insecure';
    }
    if (!('serviceWorker' in navigator)) return 'unsupported';
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('spaceshooter: the game cannot be kept for offline play: ' +
                   ((error && error.message) || error));
    });
    return 'kept';
  }

  return {state: start()};
})();
