// What the browser test and the figures script share: a static server for build/web on
// 127.0.0.1, Debian's chromium as a phone, real touches through the DevTools protocol,
// and waits on the page's window.rollway.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const webDir = process.env.ROLLWAY_WEB_DIR || path.resolve(__dirname, '../../build/web');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Serves webDir; close() also drops open connections, so the page truly loses the network.
function serve() {
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(webDir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(webDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
  })));
}

// A phone: 390 × 844 CSS pixels at device pixel ratio 2, touch, WebGL 2 through SwiftShader.
async function launchPhone() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  return { browser, context };
}

async function waitFor(page, predicate, arg, timeout = 60000) {
  const handle = await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
  return handle.jsonValue();
}

const started = (page) => waitFor(page, () => window.rollway && (window.rollway.firstFrameMs !== null || window.rollway.status !== null));
const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
// The last stage the current level entered, and the entry itself.
const currentLevel = (page) => page.evaluate(() => {
  const levels = window.rollway.report().levels;
  return levels.length ? levels[levels.length - 1] : null;
});
async function waitForStage(page, stage, timeout = 60000) {
  return waitFor(page, (s) => {
    const levels = window.rollway.report().levels;
    return levels.length > 0 && levels[levels.length - 1].stages.includes(s);
  }, stage, timeout);
}

// Real touches, dispatched by the browser as a touch screen would. Points come in the
// game's drawable pixels; the protocol takes CSS pixels.
class Finger {
  constructor(cdp, ratio, id = 1) { this.cdp = cdp; this.ratio = ratio; this.id = id; }
  point([x, y]) { return { x: x / this.ratio, y: y / this.ratio, id: this.id, radiusX: 3, radiusY: 3, force: 1 }; }
  send(type, points) { return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points }); }
  async tap(page, p) {
    await this.send('touchStart', [this.point(p)]);
    await nextFrame(page);
    await nextFrame(page);
    await this.send('touchEnd', []);
    await nextFrame(page);
  }
  async drag(page, points) {
    await this.send('touchStart', [this.point(points[0])]);
    await nextFrame(page);
    for (const p of points.slice(1)) {
      await this.send('touchMove', [this.point(p)]);
      await nextFrame(page);
    }
    await this.send('touchEnd', []);
    await nextFrame(page);
  }
}

module.exports = { serve, launchPhone, waitFor, started, nextFrame, currentLevel, waitForStage, Finger, webDir };
