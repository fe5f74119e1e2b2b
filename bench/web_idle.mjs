// The web page's share of one core while the screen stands still and the program waits for
// a key: scene 11's end (no blinking) and scene 12's first key wait (blinking text), in
// Debian's headless Chromium with the site served from 127.0.0.1. The share counts every
// process of the browser this script started (the page's, the GPU's, the browser's own).
// Usage: node bench/web_idle.mjs SITE_DIR [SECONDS]
import { readdirSync, readFileSync } from 'node:fs';

import { openBrowser, openPage, waitForTitle } from '../web/browser.mjs';
import { startServer } from '../web/serve.mjs';

const site = process.argv[2];
const span = Number(process.argv[3] || 10);
const kTimeout = 120_000;
const kHz = 100;  // the kernel's clock ticks a second (getconf CLK_TCK) on Linux

// The processes under this one, by their parents in /proc.
function descendants() {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}  // gone meanwhile
  }
  const mine = new Set([process.pid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, { parent }] of parents) {
      if (!mine.has(pid) && mine.has(parent)) {
        mine.add(pid);
        grew = true;
      }
    }
  }
  mine.delete(process.pid);
  return [...mine].map((pid) => parents.get(pid).ticks);
}

// CPU ticks of the browser's processes; a process that ends meanwhile takes its ticks along,
// which the short span makes unlikely.
const browserTicks = () => descendants().reduce((sum, ticks) => sum + ticks, 0);

// The page at a still key wait: the scene's title, then the frames the scene takes to get
// there (found with the page's own count of frames, the same in any build of the page).
async function stillShare(browser, url, scene, title, frames) {
  const { page, context } = await openPage(browser);
  try {
    await page.goto(url + `?mute&clock=12:00:00&scene=${scene}`);
    await waitForTitle(page, title, kTimeout);
    const start = await page.evaluate(() => window.kxPage.frames);
    await page.waitForFunction((n) => window.kxPage.frames >= n, start + frames,
                               { timeout: kTimeout });
    const before = browserTicks();
    const wall = performance.now();
    await new Promise((resolve) => setTimeout(resolve, span * 1000));
    const ticks = browserTicks() - before;
    const seconds = (performance.now() - wall) / 1000;
    const shown = await page.evaluate(() => window.kxPage.scene);
    if (shown !== scene) throw new Error(`scene ${scene} ended before the measurement did`);
    return 100 * ticks / kHz / seconds;
  } finally {
    await context.close();
  }
}

const { server, url } = await startServer(site);
const chromium = await openBrowser();
try {
  // Scene 11 waits from about 1 s on, scene 12 from about 7 s on (the page's frames come 60
  // to 70 a second).
  const cases = [
    [11, '11/19', 70 * 3, 'scene 11 waiting for a key (still)'],
    [12, '12/19', 70 * 10, 'scene 12 waiting for a key (blinking text)'],
  ];
  for (const [scene, title, frames, name] of cases) {
    const share = await stillShare(chromium.browser, url, scene, title, frames);
    console.log(`${name}: ${share.toFixed(1)} % of one core over ${span} s (goal under 3 %)`);
  }
} finally {
  await chromium.close();
  server.close();
}
