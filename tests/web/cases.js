// The browser tests of the game, one function per behaviour (each a ctest test of its own,
// see CMakeLists.txt): `node run.js NAME SERVER_PROGRAM`.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PHONE, READ_CODE, WRITE_CODE, WEB_DIR, makeCertificate, otherPhone, requestLines,
       startFileServer, startServer} = require('./harness');

// Waits until `condition()` holds (checked in Node, every 50 ms).
async function waitFor(condition, what, timeout = 5000) {
  const end = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The page as a phone's home button leaves it (hidden) or finds it again.
function hidePage(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {value: h, configurable: true});
    Object.defineProperty(document, 'visibilityState',
                          {value: h ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The kept runs as IndexedDB holds them once the page's writes are in: name -> bytes (base64).
async function keptRuns(page) {
  return page.evaluate(async () => {
    await RunShelf.flushed();
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('spaceshooter-runs');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const records = await new Promise((resolve, reject) => {
      const request = db.transaction('runs').objectStore('runs').getAll();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    db.close();
    const files = {};
    for (const r of records) {
      let text = '';
      for (const byte of r.bytes) text += String.fromCharCode(byte);
      files[r.name] = btoa(text);
    }
    return files;
  });
}

// Flies the run under way, the finger sweeping the ship from side to side (it fires on its
// own), until it has scored (or for `seconds` of the run's time at most when it need not),
// then leaves it from its pause card (HOME), back in the menu. Returns the run's score.
async function flyAndLeave(phone, seconds, toScore = false) {
  const {width, height} = phone.page.viewportSize();
  const y = height * 0.8;
  const end = await phone.number('Time.time') + seconds;
  while (await phone.number('Time.time') < end &&
         !(toScore && await phone.number('GameManager.score') > 0)) {
    await phone.drag({x: width * 0.5, y}, {x: -width * 0.3, y: 0}, 8);
    await phone.drag({x: width * 0.2, y}, {x: width * 0.6, y: 0}, 12);
    await phone.drag({x: width * 0.8, y}, {x: -width * 0.3, y: 0}, 8);
  }
  if (await phone.read('PauseMenu.pauseMenu.active') !== 'true') {
    await phone.tapControl('PauseButton');
    await phone.until('PauseMenu.pauseMenu.active', 'true');
  }
  const score = await phone.number('GameManager.score');
  await phone.tapControl('PauseHomeButton');
  await phone.menu();
  return score;
}

const cases = {
  // The page and the game's files arrive as they should and the first frame is drawn with no
  // error: the canvas sized to the page at the device's pixel ratio, "Tap to play" shown.
  async page_loads(phone) {
    const page = phone.page;
    assert.equal(await page.title(), 'Space Shooter');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {w: c.width, h: c.height};
    });
    assert.equal(canvas.w, Math.round(PHONE.viewport.width * PHONE.deviceScaleFactor));
    assert.equal(canvas.h, Math.round(PHONE.viewport.height * PHONE.deviceScaleFactor));
    assert.ok(await page.isVisible('#start'));
    assert.match(await page.textContent('#start-action'), /Tap to play/);
    // The tab's icon is the game's own drawing.
    const icon = await page.evaluate(() => document.querySelector('link[rel~="icon"]').href);
    assert.match(icon, /^blob:/);
    const types = {};
    for (const r of phone.responses) {
      const name = new URL(r.url()).pathname;
      types[name] = {type: r.headers()['content-type'], encoding: r.headers()['content-encoding']};
    }
    // The game's files under names that carry their content's hash.
    const file = (extension) => {
      const name = Object.keys(types).find((n) => new RegExp(`^/spaceshooter\\.[0-9a-f]{16}\\.${extension}$`).test(n));
      assert.ok(name, `no spaceshooter.HASH.${extension} among ${Object.keys(types)}`);
      return types[name];
    };
    assert.deepEqual(file('wasm'), {type: 'application/wasm', encoding: 'gzip'});
    assert.match(file('js').type, /^text\/javascript/);
    assert.match(types['/'].type, /^text\/html/);
    assert.equal(file('data').encoding, 'gzip');
    assert.match(types['/online-settings.json'].type, /^application\/json/);
    // The game waits for the tap: no game time passes behind the prompt.
    const before = await phone.read('Time.time');
    await phone.frames(20);
    assert.equal(await phone.read('Time.time'), before);
    // Behind it stands the main menu, as on the desktop.
    assert.equal(await phone.text('Scene.name'), 'MainMenu');
    // The board is the page's own server's, with that server's codes.
    assert.equal(await phone.text('LeaderboardDatabase.webURL'), phone.server.url + '/lb/');
    assert.equal(await phone.text('LeaderboardDatabase.privateCode'), WRITE_CODE);
    assert.equal(await phone.text('LeaderboardDatabase.publicCode'), READ_CODE);
  },

  // A tap on "Tap to play" starts the game (the menu) and its sound.
  async tap_starts(phone) {
    const page = phone.page;
    await phone.start();
    assert.equal(await page.isVisible('#start'), false);
    assert.equal(await phone.text('Scene.name'), 'MainMenu');
    const t0 = await phone.number('Time.time');
    await page.waitForTimeout(500);
    assert.ok(await phone.number('Time.time') > t0 + 0.2, 'game time runs after the tap');
    await page.waitForFunction(() => webAudio.context && webAudio.context.state === 'running');
  },

  // A drag moves the ship by the finger's movement (the ship keeps its distance to the
  // finger); a second finger meanwhile changes nothing, and no mouse events are made up.
  async drag_moves_ship(phone) {
    const page = phone.page;
    await phone.play();
    await page.evaluate(() => {
      window.mouseEvents = 0;
      for (const type of ['mousedown', 'mouseup', 'click'])
        document.getElementById('canvas').addEventListener(type, () => ++window.mouseEvents);
    });
    // The camera's drift is off, so that screen and world stay in step (as in the scenario
    // ships/steering_keeps_offset.scn). World units per CSS pixel: the view is 10 units high.
    assert.ok(await page.evaluate(() => Module.game.set('CamerController.smoothTimeX', 0)));
    const unitsPerPixel = 10 / PHONE.viewport.height;  // the view fills the page
    const x0 = await phone.number('Player.x'), y0 = await phone.number('Player.y');
    const by = {x: 90, y: -70};
    await phone.drag({x: 150, y: 700}, by);
    const x1 = await phone.number('Player.x'), y1 = await phone.number('Player.y');
    assert.ok(Math.abs((x1 - x0) - by.x * unitsPerPixel) < 0.12, `moved x by ${x1 - x0}`);
    assert.ok(Math.abs((y1 - y0) + by.y * unitsPerPixel) < 0.12, `moved y by ${y1 - y0}`);

    // Two fingers: the first one steers, the second is ignored until the first lifts.
    await phone.touch('touchStart', [{x: 200, y: 650, id: 1}]);
    await phone.frames(3);
    await phone.touch('touchStart', [{x: 200, y: 650, id: 1}, {x: 300, y: 400, id: 2}]);
    await phone.frames(3);
    const x2 = await phone.number('Player.x');
    await phone.touch('touchMove', [{x: 200, y: 650, id: 1}, {x: 360, y: 400, id: 2}]);
    await phone.frames(10);
    assert.ok(Math.abs(await phone.number('Player.x') - x2) < 0.02, 'the second finger moved the ship');
    await phone.touch('touchMove', [{x: 150, y: 650, id: 1}, {x: 360, y: 400, id: 2}]);
    await phone.frames(10);
    const moved = await phone.number('Player.x') - x2;
    assert.ok(Math.abs(moved + 50 * unitsPerPixel) < 0.12, `first finger moved the ship by ${moved}`);
    await phone.touch('touchEnd', []);
    await phone.frames(2);
    assert.equal(await page.evaluate(() => window.mouseEvents), 0);
  },

  // The mouse of a desktop browser drags the ship as a finger does.
  async mouse_drags_ship(phone) {
    const page = phone.page;
    await phone.play();
    assert.ok(await page.evaluate(() => Module.game.set('CamerController.smoothTimeX', 0)));
    const viewHeight = PHONE.viewport.height;
    const x0 = await phone.number('Player.x');
    await page.mouse.move(150, 700);
    await page.mouse.down();
    await phone.frames(2);
    await page.mouse.move(200, 700, {steps: 8});
    await phone.frames(10);
    await page.mouse.up();
    await phone.frames(2);
    const moved = await phone.number('Player.x') - x0;
    assert.ok(Math.abs(moved - 50 * 10 / viewHeight) < 0.12, `moved x by ${moved}`);
  },

  // The button takes the page to full screen and back, over the menu and on a run's pause
  // card; its tap never reaches the game, and the menu answers taps in full screen.
  async fullscreen_button(phone) {
    const page = phone.page;
    await phone.start();
    await phone.menu();
    // (at the ratio the game draws at: lower than the device's where frames need it)
    const canvasSize = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const ratio = Module.game.figures().drawingRatio;
      return [c.width, c.height, Math.round(c.clientWidth * ratio),
              Math.round(c.clientHeight * ratio)];
    });
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await phone.frames(5);
    // The canvas follows the page's new size (device pixels); the menu stays as it was.
    let size = await canvasSize();
    assert.deepEqual(size.slice(0, 2), size.slice(2));
    assert.equal(await phone.read('UIController.Spanel.active'), 'false');
    await phone.tapControl('SettingsButton');
    await phone.until('UIController.Spanel.active', 'true');
    await phone.tapControl('CloseButton');
    await phone.until('UIController.Spanel.active', 'false');
    await page.tap('#fullscreen');
    await page.waitForFunction(() => !document.fullscreenElement);

    // In a run it keeps away from play, and waits on the pause card; the ship stays where
    // it was.
    await page.evaluate(() => Module.game.call('UIController.gameplay'));
    await phone.until('Scene.name', 'SampleScene');
    await phone.frames(5);
    await page.waitForTimeout(300);
    assert.equal(await page.isVisible('#fullscreen'), false);
    await phone.tapControl('PauseButton');
    await phone.until('PauseMenu.pauseMenu.active', 'true');
    await page.waitForTimeout(300);
    const x0 = await phone.read('Player.x');
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await phone.frames(5);
    size = await canvasSize();
    assert.deepEqual(size.slice(0, 2), size.slice(2));
    assert.equal(await phone.read('Player.x'), x0);
    await page.tap('#fullscreen');
    await page.waitForFunction(() => !document.fullscreenElement);
  },

  // The full-screen button never lies over a control of the game, whatever the page's shape:
  // phones with bars above and below, a page of the picture's own shape (no bars), one a
  // little squatter (thin bars at the sides), and a phone turned on its side. Each control is
  // probed at its centre and near its corners for what a finger there would touch.
  async fullscreen_button_clear(phone) {
    const page = phone.page;
    const menuControls = ['StarsBalance', 'GemsBalance', 'MenuButton', 'PlayButton', 'MissionsTile',
                          'HangarTile', 'ShopTile', 'SettingsButton', 'StatsButton', 'HelpButton',
                          'BoardButton'];
    const keyboard = ['Key 0', 'Key P', 'Key L', 'Key Backspace', 'Key .', 'Key Space', 'OkButton',
                      'CancelButton'];
    const covered = async (names) => {
      const hits = [];
      for (const name of names) {
        const at = await page.evaluate((n) => Module.game.where(n), name);
        assert.ok(at, `'${name}' is shown`);
        for (const [dx, dy] of [[0, 0], [-0.45, -0.45], [0.45, -0.45], [-0.45, 0.45], [0.45, 0.45]]) {
          const p = phone.pageCoordinates(at.x + dx * at.w, at.y - dy * at.h);
          const id = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, [p.x, p.y]);
          if (id !== 'canvas') hits.push(`${name} at (${Math.round(p.x)}, ${Math.round(p.y)}): ${id}`);
        }
      }
      return hits;
    };
    const shapes = [{width: 412, height: 915}, {width: 360, height: 640}, {width: 360, height: 560},
                    {width: 768, height: 1024}];
    await phone.start();
    await phone.menu();
    const button = () => page.evaluate(() => {
      const r = document.getElementById('fullscreen').getBoundingClientRect();
      return {x: r.x, y: r.y, w: r.width, h: r.height};
    });
    for (const size of shapes) {
      await page.setViewportSize(size);
      await phone.frames(3);
      await page.waitForTimeout(300);  // the page looks for the game's spot five times a second
      const b = await button();
      const where = `${size.width}x${size.height}`;
      assert.ok(b.w >= 44 && b.h >= 44, `${where}: a button of ${b.w} px`);
      assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= size.width && b.y + b.h <= size.height,
                `${where}: the button is off the page`);
      assert.deepEqual(await covered(menuControls), [], where);
    }
    // A panel over the header (settings) and the login's keyboard: the button keeps away.
    await page.setViewportSize({width: 360, height: 640});
    await phone.tapControl('SettingsButton');
    await phone.until('UIController.Spanel.active', 'true');
    await page.waitForTimeout(300);
    assert.equal((await button()).w, 0, 'the button stays away while a panel is open');
    await phone.page.keyboard.press('Escape');
    await phone.until('UIController.Spanel.active', 'false');
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await phone.frames(3);
    await page.waitForTimeout(300);
    assert.ok((await button()).w >= 44, 'the board has the button');
    await phone.tapControl('LoginButton');
    await phone.until('LoginDialog.panel.active', 'true');
    await page.waitForTimeout(300);
    assert.equal((await button()).w, 0, 'the button stays away from the login');
    assert.deepEqual(await covered(keyboard), []);
  },

  // The game fills a tall phone's page: its screen is the page's drawing buffer, the view is
  // as tall as the page, and the run's pause button sits in the page's own top-right corner.
  async screen_fills_page(phone) {
    const page = phone.page;
    await phone.play();
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {w: c.width, h: c.height};
    });
    assert.deepEqual(canvas, {w: Math.round(PHONE.viewport.width * PHONE.deviceScaleFactor),
                              h: Math.round(PHONE.viewport.height * PHONE.deviceScaleFactor)});
    assert.equal(await phone.number('Screen.width'), canvas.w);
    assert.equal(await phone.number('Screen.height'), canvas.h);
    // The world view's top-right corner: 5 units up, as wide as the page's shape.
    assert.equal(await phone.number('Boundaries.screenBounds.y'), 5);
    const x = await phone.number('Boundaries.screenBounds.x');
    assert.ok(Math.abs(x - 5 * canvas.w / canvas.h) < 1e-3, `the view's half width is ${x}`);
    // 95 canvas units from the top and the right: 1080 units across the page's width.
    const unit = PHONE.viewport.width / 1080;
    await page.touchscreen.tap(PHONE.viewport.width - 95 * unit, 95 * unit);
    await page.waitForFunction(() => Module.game.read('Time.timeScale') === '0', null,
                               {timeout: 3000});
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'true');
  },

  // A drag that starts on the page's bottom edge moves the ship; with the finger below the
  // ship, the ship reaches its lowest point as the finger reaches the edge.
  async drag_from_bottom_edge(phone) {
    const page = phone.page;
    await phone.play();
    assert.ok(await page.evaluate(() => Module.game.set('CamerController.smoothTimeX', 0)));
    const bottom = PHONE.viewport.height - 0.5;
    const y0 = await phone.number('Player.y');
    await phone.drag({x: 206, y: bottom}, {x: 0, y: -100});
    const y1 = await phone.number('Player.y');
    const unitsPerPixel = 10 / PHONE.viewport.height;
    assert.ok(Math.abs((y1 - y0) - 100 * unitsPerPixel) < 0.12, `moved y by ${y1 - y0}`);

    // The ship low on the screen, the finger a little below it, down to the edge.
    assert.ok(await page.evaluate(() => Module.game.set('Player.y', -2)));
    await phone.frames(2);
    await phone.drag({x: 206, y: 720}, {x: 0, y: bottom - 720});
    const lowest = await phone.number('Boundaries.objectHeight') -
                   await phone.number('Boundaries.screenBounds.y');
    const y2 = await phone.number('Player.y');
    assert.ok(Math.abs(y2 - lowest) < 1e-3, `the ship stopped at ${y2}, its lowest is ${lowest}`);
  },

  // Turned on its side, the phone shows "Turn your phone upright": a run stands still behind
  // its pause panel (no game time passes, touches do nothing), the menu shows the same card.
  // Upright again the pause panel stays, and RESUME goes on.
  async sideways_phone(phone) {
    const page = phone.page;
    await phone.play();
    await page.setViewportSize({width: PHONE.viewport.height, height: PHONE.viewport.width});
    await phone.frames(3);
    assert.ok(await phone.where('UprightCard'), 'the card is shown');
    assert.equal(await phone.read('Time.timeScale'), '0');
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'true');
    const t0 = await phone.read('Time.time'), x0 = await phone.read('Player.x');
    await phone.drag({x: 400, y: 300}, {x: 200, y: -100});
    await phone.frames(20);
    assert.equal(await phone.read('Time.time'), t0);
    assert.equal(await phone.read('Player.x'), x0);
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'true');

    await page.setViewportSize(PHONE.viewport);
    await phone.frames(3);
    assert.equal(await phone.where('UprightCard'), null);
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'true');
    assert.equal(await phone.read('Time.timeScale'), '0');
    await phone.tapControl('ResumeButton');
    await phone.until('Time.timeScale', '1');
    await page.waitForTimeout(300);
    assert.notEqual(await phone.read('Time.time'), t0);

    // The menu: the same card over it, gone when upright.
    await page.evaluate(() => Module.game.call('GameManager.home'));
    await phone.menu();
    await page.setViewportSize({width: PHONE.viewport.height, height: PHONE.viewport.width});
    await phone.frames(3);
    assert.ok(await phone.where('UprightCard'), 'the menu shows the card');
    await page.setViewportSize(PHONE.viewport);
    await phone.frames(3);
    assert.equal(await phone.where('UprightCard'), null);
  },

  // Nothing of the browser's own gets in the way of a finger: no menu on a long press or a
  // right click, over the game or the start prompt, no picture to drag off, no text selected.
  async no_browser_menus(phone) {
    const page = phone.page;
    const prevented = (selector) => page.evaluate((s) => {
      const target = document.querySelector(s);
      const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      target.dispatchEvent(event);
      return event.defaultPrevented;
    }, selector);
    for (const selector of ['#start', '#start-icon', '#start-action', '#canvas'])
      assert.equal(await prevented(selector), true, selector);
    assert.equal(await page.evaluate(() => document.getElementById('start-icon').draggable), false);
    // A double tap on the prompt's words selects nothing, and its second tap is not taken for
    // one on the menu's button that lies under them: the game starts, on its menu.
    const box = await page.locator('#start-action').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.equal(await page.evaluate(() => String(getSelection())), '');
    await phone.menu();
    await phone.frames(30);
    assert.equal(await phone.text('Scene.name'), 'MainMenu');
    // A right click of a desktop browser over the menu.
    await page.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented));
    });
    await page.mouse.click(200, 400, {button: 'right'});
    assert.deepEqual(await page.evaluate(() => window.menus), [true]);
  },

  // The menu's buttons answer a finger: HANGAR opens its screen, the back button closes it,
  // SETTINGS opens its panel, and Escape on a keyboard closes that.
  async menu_buttons(phone) {
    await phone.start();
    await phone.menu();
    assert.equal(await phone.where('HangarScreen'), null);
    await phone.tapControl('HangarTile');
    assert.ok(await phone.where('HangarScreen'), 'the hangar is shown');
    assert.ok(await phone.where('EquipButton') || await phone.where('BuyButton'));
    await phone.tapControl('BackButton');
    assert.equal(await phone.where('HangarScreen'), null);
    await phone.tapControl('SettingsButton');
    await phone.until('UIController.Spanel.active', 'true');
    // A desktop browser's Escape closes it, as its close button does.
    await phone.frames(3);
    await phone.page.keyboard.press('Escape');
    await phone.until('UIController.Spanel.active', 'false');
  },

  // The HUD's pause button answers a tap: time stops and the pause panel shows.
  async pause_button(phone) {
    await phone.play();
    await phone.frames(10);
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'false');
    const p = await phone.where('PauseButton');
    await phone.page.touchscreen.tap(p.x, p.y);
    await phone.page.waitForFunction(() => Module.game.read('Time.timeScale') === '0', null,
                                     {timeout: 3000});
    assert.equal(await phone.read('PauseMenu.pauseMenu.active'), 'true');
    // Hidden and shown again (the phone's home button): still paused, panel up.
    await phone.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await phone.frames(3);
    await phone.page.waitForFunction(() => webAudio.context.state === 'suspended');
    assert.equal(await phone.read('Time.timeScale'), '0');
  },

  // A page hidden in the middle of a run (the phone's home button, after which a phone may
  // close the page for good) banks the run so far: its stars and kills are in the store and
  // there after a reload. Shown and hidden again, only what came since is added.
  async hidden_page_banks(phone) {
    const page = phone.page;
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(document, 'visibilityState',
                            {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await phone.play();
    // A run's values of its own, with the time stopped so that it collects nothing else.
    assert.ok(await page.evaluate(() => Module.game.set('Time.timeScale', 0) &&
                                        Module.game.set('GameManager.StarsNow', 12) &&
                                        Module.game.set('GameManager.Enemies', 30)));
    await phone.frames(2);
    assert.equal(await page.evaluate(() => Module.game.pref('TotalStars')), undefined);
    await hide(true);
    assert.equal(await page.evaluate(() => Module.game.pref('TotalStars')), 12);
    assert.equal(await page.evaluate(() => Module.game.pref('TotalEnemies')), 30);
    await hide(false);
    await phone.frames(3);
    assert.equal(await phone.number('GameManager.StarsNow'), 12);
    assert.ok(await page.evaluate(() => Module.game.set('GameManager.StarsNow', 15)));
    await hide(true);
    assert.equal(await page.evaluate(() => Module.game.pref('TotalStars')), 15);
    await page.evaluate(() => WebStore.flushed());
    await phone.reload();
    assert.equal(await page.evaluate(() => Module.game.pref('TotalStars')), 15);
    assert.equal(await page.evaluate(() => Module.game.pref('TotalEnemies')), 30);
  },

  // Progress written in one page load is there after a reload: the game's own writes, a write
  // followed at once by the reload (kept in localStorage until IndexedDB has it), and a write
  // that only IndexedDB holds.
  async progress_after_reload(phone) {
    const page = phone.page;
    await phone.play();
    // A lost run: the game counts it ("gameplayed") as it shows the game-over panel.
    assert.ok(await page.evaluate(() => Module.game.set('GameManager.PlayerHealth', 0)));
    await page.waitForFunction(() => Module.game.pref('gameplayed') >= 1, null, {timeout: 5000});
    // Reloaded at once after the last writes, before IndexedDB may have confirmed them.
    const [played, kept] = await page.evaluate(() => {
      WebStore.put('ReloadAtOnce', 0, 41);
      const n = Module.game.pref('gameplayed');
      const unsaved = localStorage.getItem('spaceshooter.unsaved') || '';
      location.reload();
      return [n, unsaved.includes('ReloadAtOnce')];
    });
    assert.ok(kept, 'a write is in localStorage until IndexedDB has it');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined);
    assert.equal(await page.evaluate(() => Module.game.pref('ReloadAtOnce')), 41);
    assert.ok(await page.evaluate(() => Module.game.pref('gameplayed')) >= played);
    // The game itself reads its count back, in the next run.
    await phone.play();
    assert.ok(await phone.number('GameManager.gameplayed') >= played);

    await page.evaluate(() => WebStore.put('OnlyInIndexedDB', 2, 'kept'));
    await page.evaluate(() => WebStore.flushed());
    await page.evaluate(() => localStorage.clear());
    await phone.reload();
    assert.equal(await page.evaluate(() => Module.game.pref('OnlyInIndexedDB')), 'kept');
    assert.equal(await page.evaluate(() => WebStore.unsavedCount()), 0);
  },

  // A browser that keeps nothing for the page (no IndexedDB, no localStorage): the game still
  // runs, and tells the player that progress lasts for this visit only.
  async store_unavailable(phone) {
    const page = phone.page;
    await page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
      Object.defineProperty(window, 'localStorage', {get() { throw new Error('no storage'); }});
    });
    await phone.reload();
    await phone.start();
    await page.waitForFunction(() => /cannot be saved/.test(Module.game.read('NoticeOverlay.text')),
                               null, {timeout: 3000});
  },

  // The board scene from the menu's ONLINE BOARD button, against the page's own server: the
  // first login takes a name typed on the game's on-screen keyboard (the phone's own keyboard
  // never shows), the next visit of the scene uploads the best score, and the board shows the
  // player's row. After a reload the login is silent (the name is kept), and no console line
  // ever holds a board code.
  async board_scene(phone, server) {
    const page = phone.page;
    // A best score from an earlier visit.
    await page.evaluate(() => WebStore.put('HighScore', 0, 4321));
    await page.evaluate(() => WebStore.flushed());
    await phone.reload();
    await phone.start();
    await phone.menu();
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await phone.frames(3);
    assert.equal(await phone.read('FacebookScript.facebookLoginButton.active'), 'true');
    await phone.tapControl('LoginButton');
    await phone.until('LoginDialog.panel.active', 'true');
    // No text field of the page has the focus: a phone shows no keyboard of its own.
    assert.equal(await page.evaluate(() => {
      const e = document.activeElement;
      return !!e && (e.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(e.tagName));
    }), false);
    for (const key of ['Z', 'O', 'E', 'Space', 'Shift', 'W', 'E', 'B', 'B', 'Backspace'])
      await phone.tapControl('Key ' + key);
    assert.equal(await phone.text('LoginDialog.typed'), 'Zoe Web');
    await phone.tapControl('OkButton');
    await phone.until('LoginDialog.panel.active', 'false');
    await phone.until('FacebookScript.facebookLoginButton.active', 'false');
    const userId = await phone.text('FacebookScript.deviceID');
    assert.ok(userId.length > 0);

    // Home and back: the scene's start uploads the best score under the player's id.
    await phone.tapControl('HomeButton');
    await phone.menu();
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await waitFor(() => phone.console.includes('Upload Successfully'), 'the upload');
    await phone.tapControl('BoardButton');  // TOP PILOTS
    await phone.until('LeaderboardDatabase.playersList.count', '1');
    await phone.until('LeaderboardDatabase.connectingToServerObj.active', 'false');
    assert.equal(await phone.text('LeaderboardDatabase.playersList.0.UserData.txtScore.text'),
                 '4321');
    // The row's name and photo come from the social service once the row is there.
    await phone.until('LeaderboardDatabase.playersList.0.UserData.txtName.text', '1. Zoe Web *');
    await page.waitForFunction(() => {
      const sprite = Module.game.read('UserData.profileImage.Image.sprite');
      return sprite !== '' && sprite !== '"online_photo"';
    }, null, {timeout: 5000});
    const lines = requestLines(server);
    assert.ok(lines.includes('GET /online-settings.json 200'), lines.join('\n'));
    assert.ok(lines.some((l) => l.startsWith('GET /lb/***/add/')), lines.join('\n'));
    assert.ok(lines.includes('GET /lb/***/pipe/ 200'), lines.join('\n'));

    // A later visit: the login of the scene's start goes through without the dialog.
    await phone.reload();
    await phone.start();
    await phone.menu();
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    const logins = () => requestLines(server).filter((l) => l === 'POST /social/login 200').length;
    const before = logins();
    await waitFor(() => logins() > before, 'the silent login', 8000);
    await phone.frames(5);
    assert.equal(await phone.read('LoginDialog.panel.active'), 'false');
    assert.equal(await phone.text('FacebookScript.deviceID'), userId);
    for (const line of phone.console) {
      assert.ok(!line.includes(WRITE_CODE) && !line.includes(READ_CODE), 'a code in: ' + line);
    }
  },

  // The computer's keyboard types into the login dialog: letters (a "p" is no pause, WASD do
  // not steer), Backspace, Enter to confirm, Escape to cancel.
  async keyboard_text(phone, server) {
    const page = phone.page;
    await phone.start();
    await phone.menu();
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    await phone.frames(3);
    await phone.tapControl('LoginButton');
    await phone.until('LoginDialog.panel.active', 'true');
    await page.keyboard.type('Ann');
    await phone.frames(3);
    assert.equal(await phone.text('LoginDialog.typed'), 'Ann');
    await page.keyboard.press('Escape');
    await phone.until('LoginDialog.panel.active', 'false');
    assert.equal(await phone.read('FacebookScript.facebookLoginButton.active'), 'true');

    await phone.tapControl('LoginButton');
    await phone.until('LoginDialog.panel.active', 'true');
    await page.keyboard.type('Wasp Pilotx');
    await page.keyboard.press('Backspace');
    await phone.frames(3);
    assert.equal(await phone.text('LoginDialog.typed'), 'Wasp Pilot');
    await page.keyboard.press('Enter');
    await phone.until('LoginDialog.panel.active', 'false');
    await phone.until('FacebookScript.facebookLoginButton.active', 'false');
    assert.ok(requestLines(server).includes('POST /social/login 200'));
    // Keys that type nothing stay the browser's; once the dialog is gone, keys are the game's.
    assert.equal(await phone.read('Time.timeScale'), '1');
  },

  // The page served by a plain file server: no board settings, so the board says it is
  // offline and the login that the server's absence fails says so; the menu is unaffected.
  async board_offline(phone) {
    const page = phone.page;
    const files = await startFileServer();
    try {
      await phone.load(files.url + '/');
      assert.equal(await phone.text('LeaderboardDatabase.webURL'), '');
      await phone.start();
      await phone.menu();
      await phone.tapControl('BoardButton');
      await phone.until('Scene.name', '01_MainMenu');
      await phone.frames(3);
      // TOP PILOTS: the board opens and, with nobody logged in, the login asks for a name.
      await phone.tapControl('BoardButton');
      await phone.until('FacebookScript.leaderboardsUI.active', 'true');
      await phone.until('LoginDialog.panel.active', 'true');
      await phone.tapControl('Key A');
      await phone.tapControl('OkButton');
      await page.waitForFunction(() => /can't be reached/.test(Module.game.read('LoginDialog.problemText.text')),
                                 null, {timeout: 5000});
      // Cancelling the login closes the board that asked for it.
      await phone.tapControl('CancelButton');
      await phone.until('LoginDialog.panel.active', 'false');
      await phone.until('FacebookScript.leaderboardsUI.active', 'false');
      // A board download (as after a login) fails at once: the board says it is offline.
      assert.ok(await page.evaluate(() => Module.game.call('LeaderboardDatabase.DownlaodScores')));
      await phone.until('LeaderboardDatabase.boardOfflineObj.activeSelf', 'true');
      assert.equal(await phone.read('LeaderboardDatabase.connectingToServerObj.activeSelf'), 'true');
      await phone.tapControl('HomeButton');
      await phone.menu();
      assert.ok(phone.console.some((l) => /gave no board settings/.test(l)));
      // The file server answers 404 to the settings and the login: the browser says so.
      phone.errors = phone.errors.filter((e) => !/status of 404/.test(e));
    } finally {
      await files.stop();
    }
  },

  // The game's own HTTP transport and social login reach the local server the page came from.
  async board_request(phone, server) {
    const page = phone.page;
    await phone.start();
    await page.evaluate(() => WebStore.flushed());
    const add = await page.evaluate((code) => Module.game.get(location.origin + '/lb/' + code + '/add/WebPilot/1234'),
                                    WRITE_CODE);
    assert.equal(add.ok, true, JSON.stringify(add));
    const board = await page.evaluate((code) => Module.game.get(location.origin + '/lb/' + code + '/pipe/'),
                                      READ_CODE);
    assert.equal(board.ok, true, JSON.stringify(board));
    assert.match(board.body, /WebPilot\|1234/);
    const missing = await page.evaluate(() => Module.game.get(location.origin + '/lb/nothing'));
    assert.equal(missing.ok, false);
    assert.match(missing.error, /404/);
    // The browser reports the 404 on the console: that one is expected.
    phone.errors = phone.errors.filter((e) => !/status of 404/.test(e));

    const login = await page.evaluate(() => Module.game.login());
    assert.equal(login.ok, true, JSON.stringify(login));
    assert.ok(login.userId.length > 0);
    const lines = requestLines(server);
    assert.ok(lines.includes('GET /lb/***/pipe/ 200'), lines.join('\n'));
    assert.ok(lines.some((l) => l.startsWith('POST /social/login 200')), lines.join('\n'));
    // The same device after a reload: the same player.
    await phone.reload();
    await phone.start();
    const again = await page.evaluate(() => Module.game.login());
    assert.equal(again.userId, login.userId);
  },
  // After a first visit the game starts with the network off: the service worker kept the
  // page and the game's files, and the board says it is offline. The page can be installed:
  // its manifest names the game, portrait and standalone, with the game's icons. Its sound
  // plays through an AudioWorklet.
  async offline_start(phone, server) {
    const page = phone.page;
    const kept = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const name = (await caches.keys()).find((n) => n.startsWith('spaceshooter-'));
      return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
    });
    for (const pattern of [/^\/$/, /^\/manifest\.webmanifest$/, /^\/spaceshooter\.[0-9a-f]{16}\.js$/,
                           /\.[0-9a-f]{16}\.wasm$/, /\.[0-9a-f]{16}\.data$/, /^\/icon-192\.[0-9a-f]{16}\.png$/])
      assert.ok(kept.some((p) => pattern.test(p)), `${pattern} is not kept: ${kept}`);
    const manifest = await page.evaluate(async () => {
      const m = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      m.drawn = [];
      for (const icon of m.icons) {
        const picture = await createImageBitmap(await (await fetch(icon.src)).blob());
        m.drawn.push(`${picture.width}x${picture.height}`);
      }
      return m;
    });
    assert.equal(manifest.name, 'Space Shooter');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual(manifest.drawn, manifest.icons.map((i) => i.sizes));
    assert.ok(manifest.drawn.includes('192x192') && manifest.drawn.includes('512x512'));
    await phone.start();
    await page.waitForFunction(() => Module.audioOutput === 'worklet');
    assert.ok(!phone.console.some((l) => /ScriptProcessorNode/.test(l)), phone.console.join('\n'));

    server.stop();  // the network is off
    await phone.reload();
    assert.ok(phone.responses.length > 0);
    const fromNetwork = phone.responses.filter((r) => /^http/.test(r.url()) && !r.fromServiceWorker())
        .map((r) => r.url());
    assert.deepEqual(fromNetwork, []);
    await phone.start();
    await phone.menu();
    assert.equal(await phone.text('LeaderboardDatabase.webURL'), '');
    await phone.tapControl('BoardButton');
    await phone.until('Scene.name', '01_MainMenu');
    assert.ok(await page.evaluate(() => Module.game.call('LeaderboardDatabase.DownlaodScores')));
    await phone.until('LeaderboardDatabase.boardOfflineObj.activeSelf', 'true');
    // The page's requests for the board's settings find no server: the browser says so.
    phone.errors = phone.errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e));
  },

  // A page on the Wi-Fi's plain http (not a secure page: no service worker, no install) plays
  // as it is and says once why it cannot be installed; a reload asks after the page (304) and
  // takes the game's files from the browser's cache without asking; its sound plays through
  // the older ScriptProcessorNode.
  async plain_http_page(phone, server) {
    const port = new URL(server.url).port;
    const wifi = await otherPhone(server, `http://phone.test:${port}`,
                                  ['--host-resolver-rules=MAP phone.test 127.0.0.1']);
    try {
      const page = wifi.page;
      assert.equal(await page.evaluate(() => window.isSecureContext), false);
      assert.equal(await page.evaluate(() => Offline.state), 'insecure');
      assert.match(await page.textContent('#install-note'), /https/);
      await wifi.start();
      await page.waitForFunction(() => Module.audioOutput === 'script-processor');
      await wifi.menu();

      const asked = requestLines(server).length;
      await wifi.reload();
      const lines = requestLines(server).slice(asked);
      assert.ok(lines.includes('GET / 304'), lines.join('\n'));
      assert.ok(!lines.some((l) => /spaceshooter\.[0-9a-f]{16}\./.test(l)), lines.join('\n'));
      const headers = {};
      for (const r of wifi.responses) headers[new URL(r.url()).pathname] = r.headers();
      assert.equal(headers['/']['cache-control'], 'no-cache');
      const wasm = Object.keys(headers).find((n) => /\.wasm$/.test(n));
      assert.equal(headers[wasm]['cache-control'], 'public, max-age=31536000, immutable');
      // Said once: not again on this device.
      assert.equal(await page.$('#install-note'), null);
      await wifi.start();
      await wifi.menu();
      // Chromium says on such a page that it cannot isolate it (the server asks for that on
      // every page it serves); the game needs no isolation.
      phone.errors.push(...wifi.errors.filter((e) => !/Cross-Origin-Opener-Policy header has been ignored/.test(e)));
    } finally {
      await wifi.close();
    }
  },
  // The server's Wi-Fi address over HTTPS (the server given a certificate for it): a secure
  // page, so the service worker is installed and keeps the game's files, i.e. the game can be
  // installed; the board answers over HTTPS as well, and plain http to that port is refused.
  async https_page(phone, server) {
    const tls = makeCertificate();
    let secure, wifi;
    try {
      secure = await startServer(server.program, WEB_DIR,
                                 ['--tls-cert', tls.certificate, '--tls-key', tls.key]);
      assert.match(secure.url, /^https:\/\//);
      const port = new URL(secure.url).port;
      wifi = await otherPhone(secure, `https://phone.test:${port}`,
                              ['--host-resolver-rules=MAP phone.test 127.0.0.1',
                               '--ignore-certificate-errors']);
      const page = wifi.page;
      assert.equal(await page.evaluate(() => location.origin), `https://phone.test:${port}`);
      assert.equal(await page.evaluate(() => window.isSecureContext), true);
      assert.equal(await page.evaluate(() => Offline.state), 'kept');
      assert.equal(await page.$('#install-note'), null);
      const worker = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const name = (await caches.keys()).find((n) => n.startsWith('spaceshooter-'));
        const kept = name ? (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname) : [];
        return {scope: registration.scope, state: registration.active.state, kept};
      });
      assert.equal(worker.scope, `https://phone.test:${port}/`);
      assert.ok(['activating', 'activated'].includes(worker.state), worker.state);
      assert.ok(worker.kept.some((p) => /\.[0-9a-f]{16}\.wasm$/.test(p)), worker.kept.join());

      await wifi.start();
      await wifi.menu();
      const board = await page.evaluate((code) => Module.game.get(location.origin + '/lb/' + code + '/pipe/'),
                                        READ_CODE);
      assert.equal(board.ok, true, JSON.stringify(board));
      assert.ok(requestLines(secure).includes('GET /lb/***/pipe/ 200'), requestLines(secure).join('\n'));

      // A browser that forgets the "s" is told so, not left waiting.
      const plain = await new Promise((resolve, reject) => {
        require('http').get(`http://127.0.0.1:${port}/`, (response) => {
          let body = '';
          response.on('data', (d) => { body += d; });
          response.on('end', () => resolve({status: response.statusCode, body}));
        }).on('error', reject).setTimeout(5000, () => reject(new Error('no answer')));
      });
      assert.equal(plain.status, 400);
      assert.match(plain.body, /HTTPS/);
      phone.errors.push(...wifi.errors);
    } finally {
      if (wifi) await wifi.close();
      if (secure) secure.stop();
      tls.remove();
    }
  },
  // A new build on the server reaches a phone that kept the older one: its next visit shows
  // the new page, its service worker replaces the older one's files, and the next offline
  // start is the new build.
  async new_build_replaces_the_kept_one(phone, server) {
    const page = phone.page;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'spaceshooter-build-'));
    fs.cpSync(WEB_DIR, dir, {recursive: true});
    const other = await startServer(server.program, dir);
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('spaceshooter-')));
    const built = () => page.evaluate(() => {
      const m = document.querySelector('meta[name="build"]');
      return m ? m.content : '';
    });
    try {
      await phone.load(other.url + '/');
      await page.evaluate(() => navigator.serviceWorker.ready);
      const older = await kept();
      assert.equal(older.length, 1);

      // The new build: another page and another service worker.
      for (const name of ['index.html', 'sw.js']) fs.rmSync(path.join(dir, name + '.gz'), {force: true});
      const index = path.join(dir, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
          .replace('<title>', '<meta name="build" content="two">\n<title>'));
      const worker = path.join(dir, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(older[0], 'spaceshooter-two'));
      await phone.load(other.url + '/');
      assert.equal(await built(), 'two');
      // The new service worker took over: the older build's files are gone.
      const end = Date.now() + 10000;
      while ((await kept()).join() !== 'spaceshooter-two') {
        if (Date.now() > end) throw new Error('the new build is not kept: ' + await kept());
        await page.waitForTimeout(100);
      }
      other.stop();  // the network is off
      await phone.load(other.url + '/');
      assert.equal(await built(), 'two');
      phone.errors = phone.errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e));
    } finally {
      other.stop();
      fs.rmSync(dir, {recursive: true, force: true});
    }
  },

  // Every run played in the page is kept in IndexedDB. A run under way is kept as it stands
  // when the page is hidden; a page closed then leaves it to the next visit, which keeps it as
  // the last run and the best. A run left from its pause card is the newest run (no unfinished
  // one beside it), and what is kept is there after a reload.
  async runs_kept_in_indexeddb(phone) {
    const page = phone.page;
    await phone.play();
    await phone.frames(30);
    assert.deepEqual(await keptRuns(page), {});
    await hidePage(page, true);
    const hidden = await keptRuns(page);
    assert.deepEqual(Object.keys(hidden), ['unfinished.rec']);

    await phone.reload();  // the tab closed while hidden
    const first = await keptRuns(page);
    assert.deepEqual(Object.keys(first).sort(), ['best.rec', 'run-00000001.rec']);
    assert.equal(first['run-00000001.rec'], hidden['unfinished.rec']);
    assert.equal(first['best.rec'], hidden['unfinished.rec']);

    await phone.play();
    await phone.frames(30);
    await hidePage(page, true);
    await hidePage(page, false);  // back behind the run's pause card
    assert.ok('unfinished.rec' in await keptRuns(page));
    await flyAndLeave(phone, 0);
    const second = await keptRuns(page);
    assert.deepEqual(Object.keys(second).sort(),
                     ['best.rec', 'run-00000001.rec', 'run-00000002.rec']);
    assert.notEqual(second['run-00000002.rec'], first['run-00000001.rec']);

    await phone.reload();
    assert.deepEqual(await keptRuns(page), second);
  },

  // On a board that flies every run again before it ranks it: a run flown in the page (with a
  // stall in it) and left from its pause card is the best run; the board scene sends that recording's exact bytes
  // from IndexedDB before it adds the score, the board verifies it, keeps it, and the player's
  // row shows the verified mark.
  async board_verifies_phone_run(phone, server) {
    const verifying = await startServer(server.program, WEB_DIR, ['--verify', 'on']);
    const uploads = [];
    let player;
    try {
      player = await otherPhone(verifying, verifying.url);
      const page = player.page;
      page.on('request', (r) => {
        if (r.method() === 'POST' && /\/lb\/[^/]+\/runs\?name=/.test(r.url()))
          uploads.push(r.postDataBuffer());
      });
      // The login first (a name typed on the game's keyboard), so that the run's score is the
      // player's.
      await player.start();
      await player.menu();
      await player.tapControl('BoardButton');
      await player.until('Scene.name', '01_MainMenu');
      await player.tapControl('LoginButton');
      await player.until('LoginDialog.panel.active', 'true');
      for (const key of ['A', 'C', 'E']) await player.tapControl('Key ' + key);
      await player.tapControl('OkButton');
      await player.until('FacebookScript.facebookLoginButton.active', 'false');
      const userId = await player.text('FacebookScript.deviceID');
      await player.tapControl('HomeButton');
      await player.menu();

      await player.tapControl('PlayButton');
      await player.until('Scene.name', 'SampleScene');
      // A busy phone stalls the page for half a second: the run takes no more than the
      // game's cap of that, and its recording holds no frame over the cap.
      await player.frames(10);
      await page.evaluate(() => {
        const start = performance.now();
        while (performance.now() - start < 500) { /* the page is stuck */ }
      });
      const score = await flyAndLeave(player, 40, true);
      assert.ok(score > 0, 'the run scored nothing');
      const best = Buffer.from((await keptRuns(page))['best.rec'], 'base64');
      // A run left midway makes no best score of its own (a run that ends does): the player's
      // best is that run's score, from a visit before this one.
      await page.evaluate((s) => WebStore.put('HighScore', 0, s), score);
      await page.evaluate(() => WebStore.flushed());
      await player.reload();
      await player.start();
      await player.menu();

      await player.tapControl('BoardButton');
      await player.until('Scene.name', '01_MainMenu');
      await waitFor(() => verifying.log.includes('Run verified') ||
                          player.console.some((l) => l.startsWith('Run verified')),
                    'the verified upload', 20000);
      assert.equal(uploads.length, 1);
      assert.ok(uploads[0].equals(best), 'the upload is not the kept best run\'s bytes');
      assert.ok(player.console.includes('Run verified: ' + score), player.console.join('\n'));
      await waitFor(() => requestLines(verifying).some((l) => /^GET \/lb\/\*\*\*\/add\/.* 200$/.test(l)),
                    'the add', 10000);

      await player.tapControl('BoardButton');  // TOP PILOTS
      await player.until('LeaderboardDatabase.playersList.count', '1');
      await player.until('LeaderboardDatabase.connectingToServerObj.active', 'false');
      assert.equal(await player.text('LeaderboardDatabase.playersList.0.UserData.txtScore.text'),
                   String(score));
      assert.equal(await player.read('LeaderboardDatabase.playersList.0.UserData.verifiedMark.active'),
                   'true');
      // The board keeps the run behind the entry: the same bytes come back.
      const back = await fetch(`${verifying.url}/lb/${READ_CODE}/runs/${encodeURIComponent(userId)}`);
      assert.equal(back.status, 200);
      assert.ok(Buffer.from(await back.arrayBuffer()).equals(best));
      phone.errors.push(...player.errors);
    } catch (e) {
      const said = player ? player.console.filter((l) => /run|upload|login/i.test(l)) : [];
      e.message += '\nthe page said:\n' + said.join('\n') + '\nthe verifying board:\n' +
                   verifying.log.split('\n').filter((l) => !/ GET \/[^l]/.test(l)).slice(-30).join('\n');
      throw e;
    } finally {
      if (player) await player.close();
      verifying.stop();
    }
  },
};

module.exports = cases;
