// Screenshots of the page at a phone's size (and one desktop window), to look at:
// node screenshots.js SERVER_PROGRAM [OUTPUT_DIR]   (default build/web-screenshots/)
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const harness = require('./harness');

async function main() {
  const [serverProgram, outDir = path.join(harness.ROOT, 'build', 'web-screenshots')] =
      process.argv.slice(2);
  const {playwright, chromium} = harness.requirements(serverProgram);
  fs.mkdirSync(outDir, {recursive: true});
  const server = await harness.startServer(serverProgram);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-shots-'));
  const shot = async (page, name) => {
    const file = path.join(outDir, name + '.png');
    await page.screenshot({path: file});
    console.log(file);
  };
  try {
    const context = await harness.launch(playwright, chromium, profile);
    const phone = await new harness.Phone(context, server).open();
    const page = phone.page;
    // A best score from an earlier visit, for the board.
    await page.evaluate(() => WebStore.put('HighScore', 0, 4321));
    await page.evaluate(() => WebStore.flushed());
    await phone.reload();
    await shot(page, 'phone-1-tap-to-play');
    await phone.start();
    await phone.menu();
    await page.waitForTimeout(500);
    await shot(page, 'phone-2-menu');
    await phone.tapControl('HangarTile');
    await page.waitForTimeout(800);
    await shot(page, 'phone-3-hangar');
    await phone.tapControl('BackButton');

    // The board: log in with a name typed on the game's keyboard, then the board's rows.
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await page.waitForTimeout(500);
    await shot(page, 'phone-4-board-scene');
    await phone.tapControl('LoginButton');
    await phone.until('LoginDialog.panel.active', 'true');
    for (const key of ['Z', 'O', 'E']) await phone.tapControl('Key ' + key);
    await shot(page, 'phone-5-login');
    await phone.tapControl('OkButton');
    await phone.until('LoginDialog.panel.active', 'false');
    await phone.tapControl('HomeButton');
    await phone.menu();
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await page.waitForTimeout(1500);  // the upload of the best score
    await phone.tapControl('BoardButton');
    await phone.until('LeaderboardDatabase.playersList.count', '1');
    await page.waitForTimeout(1000);  // the name and the photo
    await shot(page, 'phone-6-board');
    await phone.tapControl('CloseButton');
    await phone.tapControl('HomeButton');

    await phone.menu();
    await phone.tapControl('PlayButton');
    await phone.until('Scene.name', 'SampleScene');
    await page.waitForTimeout(1500);
    await phone.drag({x: 206, y: 700}, {x: -80, y: -60});
    await shot(page, 'phone-7-playing');
    await page.evaluate(() => Module.game.set('BossFight.BossTime', 0));
    await page.waitForTimeout(3500);
    await shot(page, 'phone-8-boss');
    const p = await phone.where('PauseButton');
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(600);
    await shot(page, 'phone-9-paused');
    // Turned on its side in a run.
    await page.setViewportSize({width: 915, height: 412});
    await page.waitForTimeout(400);
    await shot(page, 'phone-10-sideways');
    await context.close();

    // The other shapes the game is played on: a small phone, a tablet, a phone on its side
    // and a desktop browser's window.
    const profiles = [
      {name: 'small-phone', viewport: {width: 360, height: 640}, deviceScaleFactor: 3, isMobile: true,
       hasTouch: true},
      {name: 'tablet', viewport: {width: 768, height: 1024}, deviceScaleFactor: 2, isMobile: true,
       hasTouch: true},
      {name: 'desktop', viewport: {width: 1280, height: 720}, deviceScaleFactor: 1},
    ];
    const browser = await playwright.chromium.launch({executablePath: chromium, headless: true,
      args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run']});
    for (const {name, ...options} of profiles) {
      const other = await browser.newContext(options);
      const p = new harness.Phone(other, server);
      p.page = await other.newPage();
      await p.load();
      await p.page.click('#start');
      await p.page.waitForFunction(() => Number(Module.game.read('Time.frameCount')) > 5);
      await p.menu();
      await p.page.waitForTimeout(500);
      await shot(p.page, name + '-1-menu');
      await p.page.evaluate(() => Module.game.call('UIController.gameplay'));
      await p.until('Scene.name', 'SampleScene');
      await p.page.waitForTimeout(1500);
      await shot(p.page, name + '-2-run');
      await other.close();
    }
    await browser.close();
    if (phone.errors.length) console.log('errors on the page:\n' + phone.errors.join('\n'));
  } finally {
    server.stop();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
