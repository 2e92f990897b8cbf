// The functions the C++ backend calls on the page (see js_bridge.h). The store itself is in
// store.js and the board's settings in online.js, both read before the game starts.
mergeInto(LibraryManager.library, {
  $webText: function (text) {  // a JavaScript string as a malloc'd UTF-8 text
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
  },

  web_store_read_all__deps: ['$webText'],
  web_store_read_all: function () {
    WebStore.records().forEach(function (r) {
      var key = webText(r.key);
      var text = r.type === 2 ? webText(String(r.value)) : 0;
      _web_store_take(key, r.type, r.type === 0 ? r.value | 0 : 0, r.type === 1 ? +r.value : 0,
                      text);
      _free(key);
      if (text) _free(text);
    });
  },
  web_store_put_int: function (key, value) {
    WebStore.put(UTF8ToString(key), 0, value);
  },
  web_store_put_float: function (key, value) {
    WebStore.put(UTF8ToString(key), 1, value);
  },
  web_store_put_text: function (key, value) {
    WebStore.put(UTF8ToString(key), 2, UTF8ToString(value));
  },
  web_store_keeping: function () {
    return WebStore.keeping();
  },
  web_store_clear: function () {
    WebStore.clear();
  },
  web_device_secret__deps: ['$webText'],
  web_device_secret: function () {
    return webText(WebStore.deviceSecret() || '');
  },
  web_keep_device_secret: function (secret) {
    WebStore.keepDeviceSecret(UTF8ToString(secret));
  },
  web_social_name__deps: ['$webText'],
  web_social_name: function () {
    return webText(WebStore.socialName() || '');
  },
  web_keep_social_name: function (name) {
    WebStore.keepSocialName(UTF8ToString(name));
  },

  web_runs_read_all__deps: ['$webText'],
  web_runs_read_all: function () {
    RunShelf.files().forEach(function (f) {
      var name = webText(f.name);
      var p = _malloc(Math.max(1, f.bytes.length));
      HEAPU8.set(f.bytes, p);
      _web_runs_take(name, p, f.bytes.length);
      _free(p);
      _free(name);
    });
    RunShelf.forgetRead();  // the game holds them now
  },
  web_runs_put: function (name, bytes, length) {
    RunShelf.put(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
  },
  web_runs_remove: function (name) {
    RunShelf.remove(UTF8ToString(name));
  },

  web_http_send__deps: ['$webText'],
  web_http_send: function (id, method, url, headersJson, body, bodyLength) {
    var init = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headersJson))};
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    function answer(status, bytes, error) {
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      var e = webText(error);
      _web_http_done(id, status, p, bytes.length, e);
      _free(p);
      _free(e);
    }
    fetch(UTF8ToString(url), init).then(function (response) {
      return response.arrayBuffer().then(function (buffer) {
        answer(response.status, new Uint8Array(buffer), '');
      });
    }).catch(function (error) {
      answer(0, new Uint8Array(0), String((error && error.message) || error || 'network error'));
    });
  },
  web_online_base_url__deps: ['$webText'],
  web_online_base_url: function () {
    return webText(location.origin);
  },
  web_online_settings__deps: ['$webText'],
  web_online_settings: function () {
    return webText(OnlineSettings.take());
  },

  // The sound: the mixer's stereo frames, made on the page's thread (_web_audio_fill), played
  // by an AudioWorklet where the browser has one (secure pages), else by the older
  // ScriptProcessorNode (plain-http pages, older browsers).
  $webAudio: {context: null, node: null, rate: 44100},
  // The worklet plays blocks handed to it and says how many frames it used: the page tops its
  // queue some 70 ms ahead (as the older node's blocks were), so neither waits on the other.
  $webAudioWorklet: function (context) {
    var BLOCK = 512, AHEAD = 3 * 1024;  // frames
    var source =
        'class SpaceshooterFeed extends AudioWorkletProcessor {\n' +
        '  constructor() { super(); this.blocks = []; this.at = 0; this.used = 0;\n' +
        '    this.port.onmessage = (e) => { this.blocks.push(e.data); }; }\n' +
        '  process(inputs, outputs) {\n' +
        '    const left = outputs[0][0], right = outputs[0][1] || left, n = left.length;\n' +
        '    let i = 0;\n' +
        '    while (i < n && this.blocks.length) {\n' +
        '      const b = this.blocks[0], frames = b.length / 2;\n' +
        '      const take = Math.min(n - i, frames - this.at);\n' +
        '      for (let k = 0; k < take; ++k) {\n' +
        '        left[i + k] = b[2 * (this.at + k)]; right[i + k] = b[2 * (this.at + k) + 1]; }\n' +
        '      i += take; this.at += take; this.used += take;\n' +
        '      if (this.at >= frames) { this.blocks.shift(); this.at = 0; } }\n' +
        '    for (; i < n; ++i) { left[i] = 0; right[i] = 0; }\n' +
        '    if (this.used >= ' + BLOCK + ') { this.port.postMessage(this.used); this.used = 0; }\n' +
        '    return true; } }\n' +
        'registerProcessor("spaceshooter-feed", SpaceshooterFeed);\n';
    var url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    return context.audioWorklet.addModule(url).then(function () {
      URL.revokeObjectURL(url);
      var node = new AudioWorkletNode(context, 'spaceshooter-feed',
                                      {numberOfInputs: 0, outputChannelCount: [2]});
      var queued = 0;
      function topUp() {
        while (queued < AHEAD) {
          var p = _web_audio_fill(BLOCK) >> 2;
          var block = HEAPF32.slice(p, p + 2 * BLOCK);
          node.port.postMessage(block, [block.buffer]);
          queued += BLOCK;
        }
      }
      node.port.onmessage = function (event) {
        queued = Math.max(0, queued - event.data);
        topUp();
      };
      topUp();
      return node;
    });
  },
  $webAudioScriptProcessor: function (context) {
    var node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      var p = _web_audio_fill(out.length) >> 2;
      for (var i = 0; i < out.length; ++i) {
        left[i] = HEAPF32[p + 2 * i];
        right[i] = HEAPF32[p + 2 * i + 1];
      }
    };
    return node;
  },
  web_audio_open__deps: ['$webAudio'],
  web_audio_open: function (sampleRate) {
    webAudio.rate = sampleRate;
    return (window.AudioContext || window.webkitAudioContext) ? 1 : 0;
  },
  // Made on the first resume, inside the player's tap (a context made earlier would start
  // suspended, with a warning of the browser).
  web_audio_resume__deps: ['$webAudio', '$webAudioWorklet', '$webAudioScriptProcessor'],
  web_audio_resume: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!webAudio.context) {
      try {
        webAudio.context = new Context({sampleRate: webAudio.rate});
      } catch (e) {
        webAudio.context = new Context();  // a browser that picks its own rate resamples
      }
      var context = webAudio.context;
      var connect = function (node, output) {
        node.connect(context.destination);
        webAudio.node = node;
        Module.audioOutput = output;  // what the page's tests and figures read
        _web_audio_device(1);
      };
      var older = function () { connect(webAudioScriptProcessor(context), 'script-processor'); };
      if (context.audioWorklet && window.AudioWorkletNode) {
        webAudioWorklet(context).then(function (node) { connect(node, 'worklet'); }, function (e) {
          console.warn('spaceshooter: no AudioWorklet for the sound (' + ((e && e.message) || e) +
                       '); using a ScriptProcessorNode');
          older();
        });
      } else {
        older();
      }
    }
    if (webAudio.context.state !== 'running') webAudio.context.resume().catch(function () {});
  },
  web_audio_suspend__deps: ['$webAudio'],
  web_audio_suspend: function () {
    if (webAudio.context && webAudio.context.state === 'running')
      webAudio.context.suspend().catch(function () {});
  },

  web_show_start_prompt: function (waiting) {
    var prompt = document.getElementById('start');
    if (prompt) prompt.hidden = !waiting;
    document.body.classList.toggle('playing', !waiting);
  },
  web_set_icon: function (path) {
    var bytes = FS.readFile(UTF8ToString(path));
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    document.querySelectorAll('link[rel~="icon"]').forEach(
        function (link) { link.href = url; });
    var picture = document.getElementById('start-icon');
    if (picture) picture.src = url;
  },
  web_vibrate: function (milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },
  web_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
  // The page's shape for the game: out[0..3] the safe-area margins (left, top, right, bottom,
  // CSS pixels: what a notch or rounded corners hide), out[4] 1 where a finger is the main
  // pointer. Read again
  // only when the page changes size.
  $webShape: {probe: null, stale: true, facts: [0, 0, 0, 0, 0]},
  web_page_shape__deps: ['$webShape'],
  web_page_shape: function (out) {
    if (!webShape.probe) {
      var probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
          'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
          'env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(probe);
      webShape.probe = probe;
      var stale = function () { webShape.stale = true; };
      window.addEventListener('resize', stale);
      window.addEventListener('orientationchange', stale);
    }
    if (webShape.stale) {
      var style = getComputedStyle(webShape.probe);
      // A phone or a tablet: a finger is the main pointer (a laptop with a touch screen has
      // its mouse or touchpad for that, and is never asked to turn upright).
      var touch = window.matchMedia ? matchMedia('(pointer: coarse)').matches
                                    : navigator.maxTouchPoints > 0;
      webShape.facts = [parseFloat(style.paddingLeft) || 0, parseFloat(style.paddingTop) || 0,
                        parseFloat(style.paddingRight) || 0, parseFloat(style.paddingBottom) || 0,
                        touch ? 1 : 0];
      webShape.stale = false;
    }
    for (var i = 0; i < 5; ++i) HEAPF64[(out >> 3) + i] = webShape.facts[i];
  },
  web_report_first_frame: function (milliseconds) {
    Module.firstFrameMs = milliseconds;
    document.dispatchEvent(new CustomEvent('spaceshooter-first-frame', {detail: milliseconds}));
  },
});
