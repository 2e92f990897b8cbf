// What every browser test of the game stands on: a local spaceshooter-online serving the web
// build (build/web/) with known board codes, and Debian's Chromium, headless, emulating a phone
// (touch, 412x915 CSS pixels at a device pixel ratio of 2.625) through playwright-core.
'use strict';

const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..');
const WEB_DIR = process.env.SPACESHOOTER_WEB_DIR || path.join(ROOT, 'build', 'web');
const SKIP = 77;  // ctest's SKIP_RETURN_CODE for these tests

const PHONE = {
  viewport: {width: 412, height: 915},
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};
// 44 letters and digits, and 24 lowercase hex digits: the board's codes for the tests.
const WRITE_CODE = 'TestWriteCode0123456789abcdefghijABCDEFGHIJklmn'.slice(0, 44);
const READ_CODE = '0123456789abcdef01234567';

class Skip extends Error {}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  return null;
}

function requirements(serverProgram) {
  if (!fs.existsSync(path.join(WEB_DIR, 'index.html')) ||
      !fs.existsSync(path.join(WEB_DIR, 'spaceshooter.wasm')))
    throw new Skip(`no web build in ${WEB_DIR} (make it with scripts/web)`);
  const chromium = process.env.CHROMIUM || findOnPath('chromium');
  if (!chromium) throw new Skip('chromium is not installed (scripts/setup web)');
  let playwright;
  try {
    playwright = require('playwright-core');
  } catch (e) {
    throw new Skip('playwright-core is not installed (scripts/setup web)');
  }
  if (!serverProgram || !fs.existsSync(serverProgram))
    throw new Skip('no spaceshooter-online program to serve the page');
  return {chromium, playwright};
}

// spaceshooter-online on a free port of this machine, with a data folder of its own, serving
// the web build (or another folder); `extraArgs` go to the server too. Its board takes adds as
// they come (--verify off) unless `extraArgs` say otherwise.
async function startServer(program, webDir = WEB_DIR, extraArgs = []) {
  const verify = extraArgs.includes('--verify') ? [] : ['--verify', 'off'];
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-web-'));
  // phone.test stands for the name a phone on the Wi-Fi reaches the server by; the server
  // answers only names it is given (and IP addresses, localhost).
  const child = spawn(program, ['--listen', '127.0.0.1:0', '--web', webDir,
                                '--write-code', WRITE_CODE, '--read-code', READ_CODE,
                                '--public-name', 'phone.test', ...verify, ...extraArgs],
                      {env: {...process.env, XDG_DATA_HOME: data}, stdio: ['ignore', 'pipe', 'pipe']});
  const server = {child, data, program, log: '', url: null};
  child.stderr.on('data', (d) => { server.log += d; });
  await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + server.log)), 10000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving the game at (https?:\/\/[^/\s]+)\//.exec(out);
      if (m && !server.url) {
        server.url = m[1];
        clearTimeout(timer);
        resolve();
      }
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${server.log}`)));
  });
  server.stop = () => {
    child.kill('SIGTERM');
    fs.rmSync(data, {recursive: true, force: true});
  };
  return server;
}

// A certificate for phone.test (and the loopback addresses) with its key, made with openssl
// in a folder of its own for this test alone; remove() it.
function makeCertificate() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-tls-'));
  const certificate = path.join(dir, 'server.crt');
  const key = path.join(dir, 'server.key');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256',
                           '-nodes', '-keyout', key, '-out', certificate, '-days', '2',
                           '-subj', '/CN=phone.test',
                           '-addext', 'subjectAltName=DNS:phone.test,IP:127.0.0.1'],
               {stdio: ['ignore', 'ignore', 'pipe']});
  fs.chmodSync(key, 0o600);
  return {certificate, key, remove: () => fs.rmSync(dir, {recursive: true, force: true})};
}

// The web build served by a plain file server (not spaceshooter-online): no board, no logins.
async function startFileServer() {
  const http = require('http');
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream'};
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(WEB_DIR, path.basename(name));
    if (request.method !== 'GET' || !fs.existsSync(file) || name.slice(1).includes('/')) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}`,
          stop: () => new Promise((resolve) => server.close(resolve))};
}

// The request lines the server logged so far ("GET /lb/***/pipe/ 200").
function requestLines(server) {
  // "TIME CLIENT METHOD PATH STATUS DURATION": the method, path and status.
  return server.log.split('\n').filter((l) => /^\S+ \S+ [A-Z]+ \//.test(l))
      .map((l) => l.split(' ').slice(2, 5).join(' '));
}

async function launch(playwright, chromium, profile, extraArgs = []) {
  return playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromium,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           ...extraArgs],
    ...PHONE,
  });
}

// A second phone of its own (fresh profile) on `url`, with more Chromium arguments; close() it.
async function otherPhone(server, url, extraArgs) {
  const {playwright, chromium} = requirements(server.program);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-chromium-'));
  const context = await launch(playwright, chromium, profile, extraArgs);
  const close = async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  };
  try {
    const phone = await new Phone(context, {...server, url}).open();
    phone.close = close;
    return phone;
  } catch (e) {
    await close();
    throw e;
  }
}

const kUncancelableTouch = /^Ignored attempt to cancel a touch\w* event with cancelable=false/;

// A phone's browser on the game's page: console errors and page errors are collected.
class Phone {
  constructor(context, server) {
    this.context = context;
    this.server = server;
    this.errors = [];
    this.console = [];  // every console line of the page, to look for what must not be there
    this.responses = [];
  }

  async open() {
    this.page = this.context.pages()[0] || await this.context.newPage();
    this.page.on('console', (m) => {
      this.console.push(m.text());
      // Chromium says so when a busy machine hands it a touch it could not wait for: the game
      // still gets the touch, and the page has nothing to scroll.
      if (m.type() === 'error' && !kUncancelableTouch.test(m.text()))
        this.errors.push('console: ' + m.text());
    });
    this.page.on('pageerror', (e) => this.errors.push('page: ' + (e.stack || e.message)));
    this.page.on('response', (r) => this.responses.push(r));
    await this.load();
    return this;
  }

  async load(url = this.server.url + '/') {
    this.responses = [];
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined,
                                    null, {timeout: 20000});
  }

  async reload() {
    this.responses = [];
    await this.page.reload();
    await this.page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined,
                                    null, {timeout: 20000});
  }

  // Taps "Tap to play" and waits for the game's frames to run.
  async start() {
    await this.page.tap('#start');
    await this.page.waitForFunction(() => Number(Module.game.read('Time.frameCount')) > 5);
  }

  // Waits until the menu is there and takes touches (its arrival fade is over).
  async menu() {
    await this.until('Scene.name', 'MainMenu');
    await this.until('UIController.Fpanel.active', 'false');
  }

  // From the page's start to a run, as a player gets there: "Tap to play", then PLAY.
  async play() {
    await this.start();
    await this.menu();
    await this.tapControl('PlayButton');
    await this.until('Scene.name', 'SampleScene');
    await this.frames(10);
  }

  // Where a shown control of the game is on the page (CSS pixels), or null.
  async where(name) {
    const at = await this.page.evaluate((n) => Module.game.where(n), name);
    return at && this.pageCoordinates(at.x, at.y);
  }
  // A finger's tap on a shown control, found by its name; then a few frames for the answer.
  async tapControl(name) {
    const p = await this.where(name);
    if (!p) throw new Error(`no control named '${name}' is shown`);
    await this.page.touchscreen.tap(p.x, p.y);
    await this.frames(3);
  }
  // Waits until a field reads `value` (a text without its quotes).
  async until(fieldPath, value, timeout = 5000) {
    await this.page.waitForFunction(([p, v]) => {
      const text = Module.game.read(p);
      return text === v || text === JSON.stringify(v);
    }, [fieldPath, String(value)], {timeout}).catch((e) => {
      throw new Error(`${fieldPath} did not become '${value}': ${e.message}`);
    });
  }

  // A field as the scenario runner prints it: texts in quotes, numbers and booleans bare.
  read(fieldPath) {
    return this.page.evaluate((p) => Module.game.read(p), fieldPath);
  }
  // A text field's value, without its quotes.
  async text(fieldPath) {
    const text = await this.read(fieldPath);
    return text.startsWith('"') ? JSON.parse(text) : text;
  }
  async number(fieldPath) {
    const text = await this.read(fieldPath);
    const value = Number(text);
    if (text === '' || Number.isNaN(value)) throw new Error(`${fieldPath} reads '${text}'`);
    return value;
  }
  frames(count) {
    return this.page.evaluate((n) => new Promise((resolve) => {
      let left = n;
      (function next() { if (--left <= 0) resolve(); else requestAnimationFrame(next); })();
    }), count);
  }

  // Fingers on the canvas, through the browser's own touch input (CSS pixels).
  async cdp() {
    if (!this.session) this.session = await this.context.newCDPSession(this.page);
    return this.session;
  }
  async touch(type, points) {
    const session = await this.cdp();
    await session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id || 0, radiusX: 4, radiusY: 4, force: 1})),
    });
  }
  // A one-finger drag from `from` by `by`, in `steps` moves a frame or so apart.
  async drag(from, by, steps = 10) {
    await this.touch('touchStart', [from]);
    await this.frames(2);
    for (let i = 1; i <= steps; ++i) {
      await this.touch('touchMove', [{x: from.x + by.x * i / steps, y: from.y + by.y * i / steps}]);
      await this.frames(1);
    }
    await this.frames(10);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  // Where a point of the game's canvas (units, origin bottom-left) is on the page, at the
  // page's size of the moment (a test may turn the phone): the canvas covers the page, at
  // least 1080x1920 units, the reference canvas fitted in.
  pageCoordinates(x, y) {
    const {width, height} = this.page.viewportSize() || PHONE.viewport;
    const s = Math.min(width / 1080, height / 1920);  // CSS pixels per unit
    return {x: x * s, y: height - y * s};
  }
}

// Runs `body(phone, server)` with a fresh server, browser profile and page; returns the exit code.
async function run(name, body, serverProgram) {
  let playwright, chromium;
  try {
    ({playwright, chromium} = requirements(serverProgram));
  } catch (e) {
    if (e instanceof Skip) {
      console.log(`${name}: skipped: ${e.message}`);
      return SKIP;
    }
    throw e;
  }
  const server = await startServer(serverProgram);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-chromium-'));
  let context;
  try {
    context = await launch(playwright, chromium, profile);
    const phone = await new Phone(context, server).open();
    await body(phone, server);
    if (phone.errors.length) throw new Error('errors on the page:\n' + phone.errors.join('\n'));
    console.log(`${name}: passed`);
    return 0;
  } catch (e) {
    console.log(`${name}: FAILED\n${e.stack || e}`);
    console.log('server log:\n' + server.log.split('\n').slice(-30).join('\n'));
    return 1;
  } finally {
    if (context) await context.close().catch(() => {});
    server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

module.exports = {run, requestLines, PHONE, READ_CODE, WRITE_CODE, WEB_DIR, ROOT, findOnPath,
                  startServer, startFileServer, makeCertificate, launch, otherPhone, Phone,
                  requirements, Skip, SKIP};
