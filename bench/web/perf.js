// Figures of the browser build in headless Chromium (run by scripts/web-perf, not in CI):
//  - the first frame: milliseconds from opening the page to the game's first frame drawn;
//  - the download: the bytes that came over the wire (compressed) for the page and the game;
//  - a boss fight at 1080x1920 device pixels (540x960 CSS pixels at a ratio of 2): frames per
//    second, and the game's own work per frame (the frame driver's frame and draw list, as
//    bench/boss_fight_work_bench measures the desktop build), plus the WebGL submission.
// Prints one JSON object. Usage: node perf.js SERVER_PROGRAM [SECONDS]
'use strict';

const path = require('path');
const fs = require('fs');
const os = require('os');
const harness = require(path.join(__dirname, '..', '..', 'tests', 'web', 'harness.js'));

async function main() {
  const [serverProgram, secondsText] = process.argv.slice(2);
  const seconds = Number(secondsText || 10);
  const {playwright, chromium} = harness.requirements(serverProgram);
  const server = await harness.startServer(serverProgram);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-perf-'));
  const figures = {};
  let context;
  try {
    context = await playwright.chromium.launchPersistentContext(profile, {
      executablePath: chromium, headless: true,
      args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync'],
      viewport: {width: 540, height: 960}, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    const page = context.pages()[0] || await context.newPage();
    const responses = [];
    page.on('response', (r) => responses.push(r));
    const opened = Date.now();
    await page.goto(server.url + '/');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null,
                               {timeout: 30000});
    figures.firstFrameMs = Math.round(await page.evaluate(() => Module.firstFrameMs));
    figures.firstFrameWallMs = Date.now() - opened;
    let wire = 0, files = {};
    for (const r of responses) {
      if (!r.url().startsWith(server.url)) continue;  // the icon drawn by the game (blob:)
      const sizes = await r.request().sizes();
      const name = new URL(r.url()).pathname;
      files[name] = sizes.responseBodySize;
      wire += sizes.responseBodySize;
    }
    figures.downloadBytes = wire;
    figures.downloadFiles = files;
    figures.canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width + 'x' + c.height;
    });
    figures.webgl = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2') ||
                 document.getElementById('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });

    await page.tap('#start');
    // The game starts in the menu: PLAY, as the menu's button does.
    await page.waitForFunction(() => Module.game.read('Scene.name') === '"MainMenu"');
    await page.evaluate(() => Module.game.call('UIController.gameplay'));
    await page.waitForFunction(() => Module.game.read('Scene.name') === '"SampleScene"');
    // The fight of bench/boss_fight_work_bench.cpp: the boss at once, ship and boss kept alive.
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
    figures.bossInFight = (await page.evaluate(() => Module.game.read('BossEnemy.BossHealth'))) !== '';
    await page.evaluate(() => Module.game.figures(true));
    await page.waitForTimeout(seconds * 1000);
    const f = await page.evaluate(() => Module.game.figures(false));
    figures.fightFrames = f.frames;
    figures.fps = +(f.frames / (f.frameMs / 1000)).toFixed(1);
    figures.workPerFrameUs = +((f.simMs + f.drawListMs) / f.frames * 1000).toFixed(1);
    figures.simPerFrameUs = +(f.simMs / f.frames * 1000).toFixed(1);
    figures.drawListPerFrameUs = +(f.drawListMs / f.frames * 1000).toFixed(1);
    figures.webglSubmitPerFrameUs = +(f.renderMs / f.frames * 1000).toFixed(1);
    await page.screenshot({path: path.join(harness.ROOT, 'build', 'web-perf-boss-fight.png')});
  } finally {
    if (context) await context.close().catch(() => {});
    server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(JSON.stringify(figures, null, 2));
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
