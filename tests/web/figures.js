// Figures of the browser build as a phone (not a test): time to the first frame, and the
// frame rate while the bot plays the wave of a level (default 7, a 60-unit wave).
// Usage: node figures.js [LEVEL] [SEED]   (after scripts/web --build-only)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { serve, launchPhone, started, waitForStage, currentLevel } = require('./browser');

(async () => {
  const level = process.argv[2] || '7', seed = process.argv[3] || '1';
  const server = await serve();
  const { browser, context } = await launchPhone();
  try {
    const page = await context.newPage();
    await page.goto(`${server.url}?autoplay&level=${level}&seed=${seed}`);
    await started(page);
    console.log(`first frame: ${Math.round(await page.evaluate(() => window.rollway.firstFrameMs))} ms after the page load`);
    await waitForStage(page, 'Defense', 180000);
    // Samples of one second each while the wave is on: frames drawn and units alive.
    let best = null;
    const samples = [];
    for (let i = 0; i < 60; i++) {
      const f0 = await page.evaluate(() => window.rollway.frames);
      await new Promise((r) => setTimeout(r, 1000));
      const f1 = await page.evaluate(() => window.rollway.frames);
      const l = await currentLevel(page);
      const alive = l.units.spawned - l.units.killed - l.units.arrived;
      samples.push({ fps: f1 - f0, alive });
      if (!best || alive > best.alive) {
        best = { fps: f1 - f0, alive };
        fs.mkdirSync(path.resolve(__dirname, '../../build/web-shots'), { recursive: true });
        await page.screenshot({ path: path.resolve(__dirname, '../../build/web-shots/phone-wave-level' + level + '.png') });
      }
      if (l.result !== null) break;
    }
    const crowded = samples.filter((s) => s.alive >= best.alive * 0.75);
    const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
    console.log(`wave samples (fps/alive): ${samples.map((s) => s.fps + '/' + s.alive).join(' ')}`);
    console.log(`fps with ${best.alive} units alive at most: ${mean(crowded.map((s) => s.fps)).toFixed(1)} ` +
      `(mean of ${crowded.length} one-second samples with at least 75% of that crowd)`);
    const report = await page.evaluate(() => window.rollway.report());
    const ms = report.level_frame_ms[report.level_frame_ms.length - 1];
    console.log(`game frame time in the level: median ${ms.median.toFixed(2)} ms, p99 ${ms.p99.toFixed(2)} ms`);
  } finally {
    await browser.close();
    await server.close();
  }
})();
