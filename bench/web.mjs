// The web page's budgets: the site's size, the time to the first picture on the canvas and
// the emulation plus drawing per displayed frame during the scene 1 Marquee, in Debian's
// headless Chromium with the site served from 127.0.0.1. Usage: node bench/web.mjs SITE_DIR
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openBrowser, openPage } from '../web/browser.mjs';
import { startServer } from '../web/serve.mjs';

const site = process.argv[2];
const kLoads = 7;
const kTimeout = 60_000;

function siteSize() {
  let total = 0, packed = 0, wasm = 0;
  for (const name of readdirSync(site)) {
    const body = readFileSync(join(site, name));
    total += body.length;
    packed += gzipSync(body, { level: 9 }).length;
    if (name.endsWith('.wasm')) wasm += body.length;
  }
  return { total, packed, wasm };
}

async function firstPicture(browser, url) {
  const times = [];
  for (let i = 0; i < kLoads; ++i) {
    const { page, context } = await openPage(browser);
    await page.goto(url + '?mute&clock=12:00:00');
    await page.waitForFunction(() => window.kxPage && window.kxPage.firstPictureMs !== null,
                               null, { timeout: kTimeout });
    times.push(await page.evaluate(() => window.kxPage.firstPictureMs));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}

// Frames shown between two moments of the Marquee, and the work they took.
async function marqueeFrames(browser, url) {
  const { page, context } = await openPage(browser);
  await page.goto(url + '?mute&clock=12:00:00');
  const at = async (frames) => {
    await page.waitForFunction((n) => window.kxPage.frames >= n, frames, { timeout: kTimeout });
    return page.evaluate(() => ({ ...window.kxPage }));
  };
  const start = await at(70);
  const end = await at(70 + 420);
  await context.close();
  if (start.scene !== 1 || end.scene !== 1) throw new Error('the Marquee ended before the count');
  return { frames: end.frames - start.frames, busyMs: end.busyMs - start.busyMs };
}

const { server, url } = await startServer(site);
const chromium = await openBrowser();
try {
  const size = siteSize();
  const loads = await firstPicture(chromium.browser, url);
  const marquee = await marqueeFrames(chromium.browser, url);
  const kb = (bytes) => (bytes / 1024).toFixed(1);
  console.log(`site: ${kb(size.total)} KB, ${kb(size.packed)} KB gzipped (budget 600 KB, 250 KB); ` +
              `its WebAssembly ${kb(size.wasm)} KB`);
  console.log(`first picture: median ${loads[loads.length >> 1].toFixed(0)} ms, slowest ` +
              `${loads[loads.length - 1].toFixed(0)} ms of ${kLoads} loads (budget 500 ms)`);
  console.log(`scene 1 Marquee: ${(marquee.busyMs / marquee.frames).toFixed(3)} ms of emulation ` +
              `and drawing per displayed frame over ${marquee.frames} frames (budget 2 ms)`);
} finally {
  await chromium.close();
  server.close();
}
