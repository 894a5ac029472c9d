// The game in a real browser: headless Chromium on a phone's viewport (390×844 at pixel ratio 3,
// touch), driven by puppeteer-core against the local server.
//
// usage: node browser_test.js URL [--out DIR]
// Exits 0 when every check passes, 1 when one fails, 77 when the browser cannot start at all.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const outIndex = process.argv.indexOf('--out');
const outDir = outIndex > 0 ? process.argv[outIndex + 1] : fs.mkdtempSync(path.join(os.tmpdir(), 'digbridge-web-'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail !== undefined ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// Pixels of a PNG (8-bit RGB or RGBA, as the browser writes them).
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return {width, height, channels, pixels: out};
}

function hexColour(text) {
  const t = text.replace('#', '');
  return [0, 2, 4].map((i) => parseInt(t.substr(i, 2), 16));
}

// Distinct colours, and the share of pixels near `colour` (each channel within `tolerance`).
function colourStats(png, colour, tolerance) {
  const seen = new Set();
  let near = 0;
  const n = png.width * png.height;
  for (let i = 0; i < n; ++i) {
    const o = i * png.channels;
    const r = png.pixels[o], g = png.pixels[o + 1], b = png.pixels[o + 2];
    seen.add((r << 16) | (g << 8) | b);
    if (Math.abs(r - colour[0]) <= tolerance && Math.abs(g - colour[1]) <= tolerance && Math.abs(b - colour[2]) <= tolerance) near++;
  }
  return {colours: seen.size, share: near / n};
}

async function newPage(context, errors, warnings = []) {
  const page = await context.newPage();
  await page.emulate({viewport: PHONE, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156 Mobile Safari/537.36'});
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return page;
}

async function open(page, query) {
  const start = Date.now();
  await page.goto(url + query, {waitUntil: 'load'});
  await page.waitForFunction('window.digbridge && (window.digbridge.firstFrameMs !== null || document.getElementById("error").hidden === false)', {timeout: 120000, polling: 100});
  const failed = await page.evaluate('document.getElementById("error").hidden === false ? document.getElementById("why").textContent : null');
  if (failed) throw new Error('the page shows its error: ' + failed);
  return {firstFrameMs: await page.evaluate('window.digbridge.firstFrameMs'), wallMs: Date.now() - start};
}

const dump = (page) => page.evaluate('window.digbridge.dump()');
const waitFrames = (page, n) => page.evaluate((n) => new Promise((done) => {
  const step = () => (--n <= 0 ? done() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);

// One finger put down in the middle of the screen and dragged up (forward; `way` -1: down), held,
// then lifted.
async function drag(page, session, way = 1) {
  const x = PHONE.width / 2, y = PHONE.height * 0.6;
  const point = (dy) => [{x, y: y - way * dy, id: 1}];
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point(0)});
  for (let i = 1; i <= 10; ++i) {
    await session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: point(i * 8)});
    await waitFrames(page, 2);
  }
  await waitFrames(page, 20);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await waitFrames(page, 2);
}

async function setPageHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The save store's counts: durable writes, copies to IndexedDB that went through and that failed.
const saves = (page) => page.evaluate(() => ({writes: Module._dig_save_writes(), copies: Module._dig_save_copies(),
                                               failed: Module._dig_save_failed_copies()}));
const copiesSettled = 'Module._dig_save_copying() === 0';

async function main() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'digbridge-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir, args, protocolTimeout: 300000});
  } catch (e) {
    console.log(`SKIP the browser cannot start (${chromium}): ${e.message.split('\n')[0]}`);
    process.exit(77);
  }
  const figures = {};
  try {
    const level = JSON.parse(fs.readFileSync(path.join(__dirname, '../../assets/scenes/level_01.json'), 'utf8'));
    const layerColours = JSON.stringify(level).match(/"layersColors":\s*\[([^\]]*)\]/)[1].match(/#[0-9A-Fa-f]{6}/g).map(hexColour);

    // 1. A player's visit: the page loads with no console errors and a touch drag drives.
    const errors = [], warnings = [];
    let page = await newPage(browser, errors, warnings);
    const session = await page.target().createCDPSession();
    const opened = await open(page, '');
    figures.firstFrameMs = Math.round(opened.firstFrameMs);
    await page.waitForFunction('window.digbridge.dump().vehicle !== undefined', {timeout: 60000, polling: 200});
    await waitFrames(page, 10);
    const before = await dump(page);
    await drag(page, session);
    const after = await dump(page);
    const moved = Math.hypot(after.vehicle[0] - before.vehicle[0], after.vehicle[2] - before.vehicle[2]);
    check(moved > 0.5, 'a touch drag moves the vehicle', `${moved.toFixed(2)} units`);

    // The drag's lift asked for the whole screen (a phone's tab, not installed). Leaving it (Back)
    // brings the browser's bars back: the canvas follows the smaller page, a drag still drives,
    // and the page does not ask again.
    const canvasFits = () => page.evaluate(() => {
      const c = document.getElementById('canvas'), r = Math.min(devicePixelRatio, 2);
      return c.width === Math.round(c.clientWidth * r) && c.height === Math.round(c.clientHeight * r) &&
             c.clientHeight === innerHeight;
    });
    await page.waitForFunction('window.digbridge.fullscreen !== "asked"', {timeout: 20000, polling: 100});
    check(await page.evaluate('window.digbridge.fullscreen === "entered" && document.fullscreenElement !== null'),
          'the first touch takes the page fullscreen', await page.evaluate('window.digbridge.fullscreen'));
    await waitFrames(page, 5);
    check(await canvasFits(), 'the canvas fills the fullscreen page');
    await page.evaluate('document.exitFullscreen()');
    await page.waitForFunction('window.digbridge.fullscreen === "left"', {timeout: 20000, polling: 100});
    // Headless Chromium forgets its emulated touch screen when fullscreen ends (touches start
    // uncancelable); setting the phone again brings it back, with the bars' height taken off.
    await page.setViewport({...PHONE, height: PHONE.height - 80});
    await waitFrames(page, 5);
    check(await canvasFits(), 'the canvas follows the page out of fullscreen',
          await page.evaluate('document.getElementById("canvas").height'));
    const beforeBack = await dump(page);
    await drag(page, session, -1);
    const afterBack = await dump(page);
    const movedBack = Math.hypot(afterBack.vehicle[0] - beforeBack.vehicle[0], afterBack.vehicle[2] - beforeBack.vehicle[2]);
    check(movedBack > 0.5, 'out of fullscreen a drag still drives', `${movedBack.toFixed(2)} units`);
    check(await page.evaluate('window.digbridge.fullscreen === "left" && document.fullscreenElement === null'),
          'the page stays out of fullscreen as the player left it');

    // A game pad (the browser's Gamepad API, faked here): its left stick drives as a finger does,
    // and a pad unplugged lets go. Pushed up: the way the vehicle just came back is free.
    const beforePad = await dump(page);
    await page.evaluate(() => {
      const button = {pressed: false, touched: false, value: 0};
      const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
                   axes: [0, -1, 0, 0], buttons: Array(17).fill(button)};
      navigator.getGamepads = () => [window.digPadGone ? null : pad, null, null, null];
    });
    await waitFrames(page, 40);
    await page.evaluate('window.digPadGone = true');
    await waitFrames(page, 30);
    const afterPad = await dump(page);
    const padMoved = Math.hypot(afterPad.vehicle[0] - beforePad.vehicle[0], afterPad.vehicle[2] - beforePad.vehicle[2]);
    check(padMoved > 0.5, 'a game pad\'s stick moves the vehicle', `${padMoved.toFixed(2)} units`);
    await waitFrames(page, 10);
    const stillAfterPad = await dump(page);
    const drift = Math.hypot(stillAfterPad.vehicle[0] - afterPad.vehicle[0], stillAfterPad.vehicle[2] - afterPad.vehicle[2]);
    check(drift < 0.1, 'the vehicle stops when the pad goes', `${drift.toFixed(3)} units`);

    // 2. Hiding the page pauses the world, which saves; the copy in IndexedDB follows. A copy the
    // browser refuses (its storage full, say) is counted as failed, not as a save, and the next
    // save copies again.
    await page.waitForFunction(copiesSettled, {timeout: 20000, polling: 50});
    const beforeHide = await saves(page);
    await page.evaluate(() => {
      const syncfs = FS.syncfs;
      FS.syncfs = (populate, done) => {
        FS.syncfs = syncfs;
        setTimeout(() => done(new Error('QuotaExceededError')), 0);
      };
    });
    await setPageHidden(page, true);
    await page.waitForFunction((n) => Module._dig_save_failed_copies() > n && Module._dig_save_copying() === 0,
                               {timeout: 20000, polling: 50}, beforeHide.failed);
    const refused = await saves(page);
    check(refused.writes > beforeHide.writes && refused.copies === beforeHide.copies,
          'hiding the page saves; a refused copy is not taken for a save', JSON.stringify(refused));
    check(warnings.some((w) => w.includes('could not be saved in this browser (QuotaExceededError)')),
          'the refused copy is said in the console');
    await setPageHidden(page, false);
    await waitFrames(page, 5);
    await setPageHidden(page, true);
    await page.waitForFunction((n) => Module._dig_save_copies() > n && Module._dig_save_copying() === 0,
                               {timeout: 20000, polling: 50}, refused.copies);
    check((await saves(page)).writes > refused.writes, 'hidden again, the page saves and the copy goes through');
    const saved = await dump(page);
    check(errors.length === 0, 'no console errors', errors.join(' | ') || undefined);

    // 3. A reload resumes the same scene and money from the save.
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction('window.digbridge && window.digbridge.firstFrameMs !== null', {timeout: 120000, polling: 100});
    await page.waitForFunction('window.digbridge.dump().inventory !== undefined', {timeout: 60000, polling: 200});
    const resumed = await dump(page);
    check(resumed.scene === saved.store.Scene && resumed.inventory.Money === saved.store.money &&
          resumed.layers.currentIndex === saved.store.Progress,
          'a reload resumes the saved scene, layer and money',
          `${resumed.scene}/${resumed.layers.currentIndex}/${resumed.inventory.Money} vs saved ${saved.store.Scene}/${saved.store.Progress}/${saved.store.money}`);
    await page.close();

    // 4. The autopilot plays 60 simulated seconds of level 1; the screenshot shows the level.
    const pilotErrors = [];
    // A fresh profile's storage: the run starts from no save.
    page = await newPage(await browser.createBrowserContext(), pilotErrors);
    await open(page, '?autoplay=1&seed=7&scene=level_01&seconds=100000&steps=8');
    const started = Date.now();
    await page.waitForFunction('window.digbridge.dump().time >= 60', {timeout: 600000, polling: 500});
    figures.pilotWallSeconds = (Date.now() - started) / 1000;
    const shot = path.join(outDir, 'phone-level1.png');
    await page.screenshot({path: shot});
    const png = decodePng(fs.readFileSync(shot));
    const played = await dump(page);
    // The open layer and the one shown under it (the open one may be nearly dug away).
    const shown = layerColours.slice(played.layers.currentIndex, played.layers.currentIndex + 2);
    const stats = shown.map((c) => colourStats(png, c, 40));
    const share = Math.max(...stats.map((s) => s.share));
    check(png.width === PHONE.width * 3 && png.height === PHONE.height * 3, 'the screenshot is the phone screen', `${png.width}x${png.height}`);
    check(stats[0].colours > 200, 'the level is drawn, not a flat picture', `${stats[0].colours} colours`);
    check(share > 0.02, 'the layer colour is on the ground', `${(share * 100).toFixed(1)}% of the screen`);
    check(played.inventory.Collected > 0 || played.layers.currentIndex > 0 || played.inventory.Money > 0, 'the autopilot digs', JSON.stringify(played.inventory));

    // Frame time of drawn frames under the autopilot (one fixed frame per refresh).
    await page.goto(url + '?autoplay=1&seed=7&scene=level_01&seconds=100000', {waitUntil: 'load'});
    await page.waitForFunction('window.digbridge.firstFrameMs !== null', {timeout: 120000, polling: 100});
    await waitFrames(page, 30);
    const times = await page.evaluate(() => new Promise((done) => {
      const out = [];
      let last = performance.now();
      const step = (now) => { out.push(now - last); last = now; if (out.length < 60) requestAnimationFrame(step); else done(out); };
      requestAnimationFrame(step);
    }));
    times.sort((a, b) => a - b);
    figures.frameMsMedian = Number(times[times.length >> 1].toFixed(1));
    check(pilotErrors.length === 0, 'no console errors under the autopilot', pilotErrors.join(' | ') || undefined);

    // A desktop's window (a mouse, no touch screen) does not jump to fullscreen on a click. (The
    // page reloads for a viewport without touch.)
    await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false});
    await page.waitForFunction('window.digbridge && window.digbridge.firstFrameMs !== null', {timeout: 120000, polling: 100});
    await page.mouse.click(640, 400);
    await waitFrames(page, 5);
    check(await page.evaluate('window.digbridge.fullscreen === "no" && document.fullscreenElement === null'),
          'a click on a desktop leaves the window as it is');
    await page.close();
  } catch (e) {
    check(false, 'the browser test ran to its end', e.stack || String(e));
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
  console.log('figures ' + JSON.stringify(figures));
  process.exit(failures ? 1 : 0);
}

main();
