// The browser build against the desktop build on this machine, in one run: navigation to the first
// drawn frame, and the drawn frame time of level 1 under the autopilot on a 390×844 phone screen at
// pixel ratio 3 (1170×2532 pixels) in headless Chromium (SwiftShader), next to the desktop binary's
// frame at the same size on SDL's offscreen driver. Medians of `rounds` alternating rounds.
//
// usage: NODE_PATH=build-web/node/node_modules node bench/web_page.js URL [rounds]
//        (serve the site first: python3 tools/web_serve.py build-web/site --port 8080)
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const rounds = Number(process.argv[3] || 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function browserRound(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
  await page.goto(url + '?autoplay=1&seed=7&scene=level_01&seconds=100000', {waitUntil: 'load'});
  await page.waitForFunction('window.digbridge.firstFrameMs !== null', {timeout: 120000, polling: 50});
  const first = await page.evaluate('window.digbridge.firstFrameMs');
  const frames = await page.evaluate(() => new Promise((done) => {
    const out = [];
    let last = 0, skip = 60;
    const step = (now) => {
      if (skip-- <= 0) out.push(now - last);
      last = now;
      if (out.length < 180) requestAnimationFrame(step); else done(out);
    };
    requestAnimationFrame(step);
  }));
  await context.close();
  return {first, frame: median(frames)};
}

function desktopRound() {
  // Per frame: a long run less a short one (start-up and loading cancel out).
  const run = (seconds) => {
    const save = path.join(os.tmpdir(), `digbridge-bench-${process.pid}.db`);
    const t = process.hrtime.bigint();
    execFileSync('build/digbridge', ['--scene', 'level_01', '--autoplay', '--seconds', String(seconds), '--size', '1170x2532', '--save', save],
                 {env: {...process.env, SDL_VIDEODRIVER: 'offscreen'}, stdio: 'ignore'});
    for (const f of fs.readdirSync(os.tmpdir())) if (f.startsWith(path.basename(save))) fs.rmSync(path.join(os.tmpdir(), f));
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  const short = run(1), long = run(5);
  return (long - short) / (4 * 60);
}

(async () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'digbridge-bench-'));
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir, args});
  const firsts = [], webFrames = [], deskFrames = [];
  for (let r = 0; r < rounds; ++r) {
    const b = await browserRound(browser);
    firsts.push(b.first);
    webFrames.push(b.frame);
    deskFrames.push(desktopRound());
    console.log(`round ${r + 1}: first frame ${b.first.toFixed(0)} ms, web frame ${b.frame.toFixed(1)} ms, desktop frame ${deskFrames[r].toFixed(1)} ms (load ${os.loadavg()[0].toFixed(0)})`);
  }
  await browser.close();
  fs.rmSync(userDataDir, {recursive: true, force: true});
  const web = median(webFrames), desk = median(deskFrames);
  console.log(`median: first frame ${median(firsts).toFixed(0)} ms; level 1 frame ${web.toFixed(1)} ms in the browser, ` +
              `${desk.toFixed(1)} ms on the desktop build: ratio ${(web / desk).toFixed(2)}`);
})();
