// Plays the browser build as a phone would: loads the page in Debian's chromium, throws
// the dice, draws the road and starts the wave with real touches, then checks what the
// page shows, that a reload keeps the saved progress and that the game starts offline.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { serve, launchPhone, waitFor, started, nextFrame, currentLevel, waitForStage, Finger } = require('./browser');
const { decodePng, colourSummary } = require('./png');

const shotDir = process.env.ROLLWAY_SHOT_DIR || path.resolve(__dirname, '../../build/web-shots');

test('the browser build plays as a phone, keeps its progress and starts offline', { timeout: 600000 }, async (t) => {
  const server = await serve();
  const { browser, context } = await launchPhone();
  t.after(async () => { await browser.close(); await server.close(); });
  const page = await context.newPage();
  page.on('console', (m) => { if (process.env.ROLLWAY_WEB_VERBOSE) console.log('page:', m.text()); });

  await t.test('the page loads into a WebGL 2 canvas at the device pixel ratio', async () => {
    await page.goto(server.url + '?seed=3');
    await started(page);
    const info = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {
        status: window.rollway.status, error: window.rollway.error, firstFrameMs: window.rollway.firstFrameMs,
        webgl2: c.getContext('webgl2') instanceof WebGL2RenderingContext,
        canvas: [c.width, c.height], css: [c.clientWidth, c.clientHeight],
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        touchAction: getComputedStyle(c).touchAction,
      };
    });
    assert.strictEqual(info.status, null, 'the program ended: ' + info.error);
    assert.ok(info.webgl2, 'the canvas has a WebGL 2 context');
    assert.deepStrictEqual(info.css, [390, 844]);
    assert.deepStrictEqual(info.canvas, [780, 1688]);
    assert.deepStrictEqual(info.scroll, [390, 844], 'the page does not scroll');
    assert.strictEqual(info.touchAction, 'none');
    console.log(`figure: first frame ${Math.round(info.firstFrameMs)} ms after the page load`);
  });

  const cdp = await context.newCDPSession(page);
  const finger = new Finger(cdp, 2);

  await t.test('real touches throw the dice, draw the road and start the wave', async () => {
    let targets = await waitFor(page, () => { const t = window.rollway.targets(); return t && t.throw ? t : null; });
    assert.strictEqual((await currentLevel(page)).stages.includes('TowersRolling'), false, 'the dice wait for the tap');
    await finger.tap(page, targets.throw);
    await waitForStage(page, 'TowersRolling', 20000);
    await waitForStage(page, 'TowersSpawned', 60000);
    // Let the new stage settle (the drawing plane and hint come up), then draw.
    for (let i = 0; i < 30; i++) await nextFrame(page);
    targets = await page.evaluate(() => window.rollway.targets());
    assert.ok(targets.entrance && targets.destination, 'the level has an entrance and a destination on screen');
    assert.ok(targets.road.length >= 2, 'a road can be drawn');
    assert.strictEqual(targets.start_wave, null, 'no start-wave button before a road');
    await finger.drag(page, targets.road);
    assert.ok((await currentLevel(page)).stages.includes('DrawingPath'), 'the finger drew');
    targets = await waitFor(page, () => { const t = window.rollway.targets(); return t.start_wave ? t : null; }, null, 20000);
    await finger.tap(page, targets.start_wave);
    await waitForStage(page, 'Defense', 20000);
    const level = await currentLevel(page);
    assert.strictEqual(level.level, 1);
    assert.ok(level.units.spawned >= 0);
  });

  await t.test('a screenshot of the page shows the board', async () => {
    for (let i = 0; i < 30; i++) await nextFrame(page);
    const shot = await page.screenshot();
    fs.mkdirSync(shotDir, { recursive: true });
    fs.writeFileSync(path.join(shotDir, 'phone-wave.png'), shot);
    const image = decodePng(shot);
    assert.deepStrictEqual([image.width, image.height], [780, 1688]);
    const { colours, darkShare } = colourSummary(image);
    assert.ok(colours >= 40, `the board has many colours (${colours})`);
    assert.ok(darkShare < 0.5, `the page is not black (${(darkShare * 100).toFixed(0)}% near black)`);
  });

  await t.test('a reload keeps the saved money and level', async () => {
    // The level ends (won or lost) and its result is saved before the page goes away.
    await waitFor(page, () => {
      const l = window.rollway.report().levels;
      return l.length > 0 && l[0].result !== null;
    }, null, 240000);
    await page.evaluate(() => window.rollway.settled());
    const saved = await page.evaluate(() => {
      const read = (name) => {
        try { return JSON.parse(FS.readFile('/saves/rollway/' + name, { encoding: 'utf8' })); } catch (e) { return {}; }
      };
      return { level: read('prefs.json').CurrentLevel || 1, money: read('Saved Player Data.json').CurrentMoney };
    });
    assert.ok(Number.isInteger(saved.money), 'the money was saved');
    await page.reload();
    await started(page);
    const level = await waitFor(page, () => { const l = window.rollway.report().levels; return l.length ? l[0] : null; });
    assert.strictEqual(level.level, saved.level);
    assert.strictEqual(level.money.start, saved.money);
  });

  await t.test('with the network off a second load still starts the game', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await server.close();
    await context.setOffline(true);
    await page.reload();
    await started(page);
    const state = await page.evaluate(() => ({ status: window.rollway.status, levels: window.rollway.report().levels.length,
      controlled: !!navigator.serviceWorker.controller }));
    assert.deepStrictEqual(state, { status: null, levels: 1, controlled: true });
  });

  await t.test('a bad query gets the program flag error', async () => {
    const bad = await context.newPage();
    await bad.goto(server.url + '?seed=many');
    await waitFor(bad, () => window.rollway && window.rollway.status !== null);
    const { status, error } = await bad.evaluate(() => ({ status: window.rollway.status, error: window.rollway.error }));
    assert.strictEqual(status, 2);
    assert.match(error, /--seed/);
  });
});
