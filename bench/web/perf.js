// Figures of the browser build in headless Chromium (run by scripts/web-perf, not in CI):
//  - the download of a first visit: the bytes that came over the wire (compressed) for the page
//    and the game, the service worker's own fetches included;
//  - the first frame: milliseconds from opening the page to the game's first frame drawn, on
//    the first visit and on the next one (the files then come from the service worker's cache);
//  - at each profile (phones, a tablet, a desktop window): a boss fight's frames per second, the
//    canvas it ended at (the drawing ratio is lowered where frames need it) and the game's own
//    work per frame (the frame driver's frame and draw list, as bench/boss_fight_work_bench
//    measures the desktop build), plus the WebGL submission.
// Prints one JSON object. Usage: node perf.js SERVER_PROGRAM [SECONDS]
'use strict';

const path = require('path');
const fs = require('fs');
const os = require('os');
const harness = require(path.join(__dirname, '..', '..', 'tests', 'web', 'harness.js'));

const PROFILES = [
  {name: 'phone 412x915 at 2.625', viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625,
   isMobile: true, hasTouch: true},
  {name: 'phone 360x640 at 3', viewport: {width: 360, height: 640}, deviceScaleFactor: 3,
   isMobile: true, hasTouch: true},
  {name: 'tablet 768x1024 at 2', viewport: {width: 768, height: 1024}, deviceScaleFactor: 2,
   isMobile: true, hasTouch: true},
  {name: 'desktop 1280x800 at 1', viewport: {width: 1280, height: 800}, deviceScaleFactor: 1,
   isMobile: false, hasTouch: false},
];
const ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync'];

async function withContext(chromium, playwright, profile, body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-perf-'));
  const {name, ...options} = profile;
  const context = await playwright.chromium.launchPersistentContext(dir, {
    executablePath: chromium, headless: true, args: ARGS, ...options,
  });
  try {
    return await body(context, context.pages()[0] || await context.newPage());
  } finally {
    await context.close().catch(() => {});
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null,
                             {timeout: 30000});
  return Math.round(await page.evaluate(() => Module.firstFrameMs));
}

// A first visit, then the next one from the service worker's cache.
async function visits(context, page, server, figures) {
  const responses = [];
  page.on('response', (r) => responses.push(r));
  figures.firstFrameMs = await open(page, server.url + '/');
  await page.evaluate(() => navigator.serviceWorker.ready);
  let wire = 0;
  const files = {};
  for (const r of responses) {
    if (!r.url().startsWith(server.url)) continue;  // the icon drawn by the game (blob:)
    const sizes = await r.request().sizes();
    const name = new URL(r.url()).pathname;
    files[name] = (files[name] || 0) + sizes.responseBodySize;
    wire += sizes.responseBodySize;
  }
  // What the service worker fetched for its cache (from the browser's cache where the page
  // had it already: no bytes over the wire then).
  const worker = context.serviceWorkers()[0] || await context.waitForEvent('serviceworker');
  const kept = await worker.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => ({name: new URL(e.name).pathname, bytes: e.transferSize,  // headers too
                    cached: e.transferSize === 0})));
  for (const e of kept) {
    if (e.cached) continue;
    files[e.name + ' (service worker)'] = e.bytes;
    wire += e.bytes;
  }
  figures.downloadBytes = wire;
  figures.downloadFiles = files;
  figures.firstFrameFromCacheMs = await open(page, server.url + '/');
}

// The fight of bench/boss_fight_work_bench.cpp: the boss at once, ship and boss kept alive.
async function bossFight(page, url, seconds) {
  await open(page, url);
  await page.tap('#start').catch(() => page.click('#start'));
  await page.waitForFunction(() => Module.game.read('Scene.name') === '"MainMenu"');
  await page.evaluate(() => Module.game.call('UIController.gameplay'));
  await page.waitForFunction(() => Module.game.read('Scene.name') === '"SampleScene"');
  await page.evaluate(() => {
    Module.game.set('BossFight.BossTime', 0);
    let frame = 0;
    (function keep() {
      if (frame++ % 30 === 0) {
        Module.game.set('GameManager.PlayerHealth', 100);
        Module.game.set('BossEnemy.BossHealth', 1000000);
      }
      requestAnimationFrame(keep);
    })();
  });
  await page.waitForTimeout(3000);  // the boss is in and firing
  const result = {};
  result.bossInFight = (await page.evaluate(() => Module.game.read('BossEnemy.BossHealth'))) !== '';
  await page.evaluate(() => Module.game.figures(true));
  await page.waitForTimeout(seconds * 1000);
  const f = await page.evaluate(() => Module.game.figures(false));
  result.frames = f.frames;
  result.fps = +(f.frames / (f.frameMs / 1000)).toFixed(1);
  result.canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width + 'x' + c.height;
  });
  result.drawingRatio = f.drawingRatio;
  result.workPerFrameUs = +((f.simMs + f.drawListMs) / f.frames * 1000).toFixed(1);
  result.simPerFrameUs = +(f.simMs / f.frames * 1000).toFixed(1);
  result.drawListPerFrameUs = +(f.drawListMs / f.frames * 1000).toFixed(1);
  result.webglSubmitPerFrameUs = +(f.renderMs / f.frames * 1000).toFixed(1);
  return result;
}

async function main() {
  const [serverProgram, secondsText] = process.argv.slice(2);
  const seconds = Number(secondsText || 10);
  const {playwright, chromium} = harness.requirements(serverProgram);
  const server = await harness.startServer(serverProgram);
  const figures = {profiles: []};
  try {
    await withContext(chromium, playwright, PROFILES[0], async (context, page) => {
      await visits(context, page, server, figures);
      figures.webgl = await page.evaluate(() => {
        const gl = document.getElementById('canvas').getContext('webgl2') ||
                   document.getElementById('canvas').getContext('webgl');
        const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
      });
    });
    for (const profile of PROFILES) {
      const fight = await withContext(chromium, playwright, profile, async (context, page) => {
        const result = await bossFight(page, server.url + '/', seconds);
        const file = 'web-perf-' + profile.name.split(' ')[0] + '-' + profile.viewport.width + '.png';
        await page.screenshot({path: path.join(harness.ROOT, 'build', file)});
        return result;
      });
      figures.profiles.push({name: profile.name, ...fight});
    }
  } finally {
    server.stop();
  }
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
