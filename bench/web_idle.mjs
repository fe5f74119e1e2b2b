// The web page's share of one core while the screen stands still and the program waits: for
// a key at scene 11's end (no blinking) and scene 12's first key wait (blinking text), and a
// set time in scene 19's first wait of 3 seconds (WaitSeconds), in Debian's headless Chromium
// with the site served from 127.0.0.1. The share counts every process of the browser this
// script started (the page's, the GPU's, the browser's own). A key wait is measured for
// SECONDS; the timed wait, being short, for 1.5 s in its middle at each of three loads of the
// page, the shares taken together.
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

// The page at a still wait: the scene's title, then the frames the scene takes to get there
// (found with the page's own count of frames, the same in any build of the page); the
// browser's ticks and the wall clock's seconds over `seconds` from then.
async function stillTicks(browser, url, scene, title, frames, seconds) {
  const { page, context } = await openPage(browser);
  try {
    await page.goto(url + `?mute&clock=12:00:00&scene=${scene}`);
    await waitForTitle(page, title, kTimeout);
    const start = await page.evaluate(() => window.kxPage.frames);
    await page.waitForFunction((n) => window.kxPage.frames >= n, start + frames,
                               { timeout: kTimeout, polling: 10 });
    const draws = await page.evaluate(() => window.kxPage.draws);
    const before = browserTicks();
    const wall = performance.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const ticks = browserTicks() - before;
    const spent = (performance.now() - wall) / 1000;
    const shown = await page.evaluate(() => ({ scene: window.kxPage.scene, draws: window.kxPage.draws }));
    if (shown.scene !== scene) throw new Error(`scene ${scene} ended before the measurement did`);
    return { ticks, seconds: spent, drawn: shown.draws !== draws };
  } finally {
    await context.close();
  }
}

const share = ({ ticks, seconds }) => 100 * ticks / kHz / seconds;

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
    const measured = await stillTicks(chromium.browser, url, scene, title, frames, span);
    console.log(`${name}: ${share(measured).toFixed(1)} % of one core over ${span} s ` +
                '(goal under 3 %)');
  }
  // Scene 19's first wait of 3 seconds begins some 86 emulated frames in, after its first
  // words; 110 of the page's frames (60 to 70 a second) land in its first half.
  const total = { ticks: 0, seconds: 0 };
  for (let round = 0; round < 3; ++round) {
    const measured = await stillTicks(chromium.browser, url, 19, '19/19', 110, 1.5);
    if (measured.drawn) throw new Error('the screen changed during the timed wait');
    total.ticks += measured.ticks;
    total.seconds += measured.seconds;
  }
  console.log(`scene 19 waiting 3 s (still): ${share(total).toFixed(1)} % of one core over ` +
              `${total.seconds.toFixed(1)} s (goal under 3 %)`);
} finally {
  await chromium.close();
  server.close();
}
