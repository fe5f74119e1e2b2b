// The web page in Debian's headless Chromium, served on 127.0.0.1: what it shows, the keys it
// takes, the picture against the native program's, the sound, the loading and its failures,
// and that it needs no other network.
// KX_SITE names the site folder and KX_DEMO_BINARY the native program.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { openBrowser, openPage, waitForTitle } from './browser.mjs';
import { readPng } from './png.mjs';
import { startServer } from './serve.mjs';

const site = process.env.KX_SITE;
const nativeDemo = process.env.KX_DEMO_BINARY;
const kTimeout = 60_000;

let server;
let siteUrl;
let chromium;

before(async () => {
  assert.ok(site, 'KX_SITE must name the site folder');
  ({ server, url: siteUrl } = await startServer(site));
  chromium = await openBrowser();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
});

// The canvas as RGB bytes at its own size, which is the picture's.
async function canvasPicture(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: Array.from(image.data) };
  });
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    rgb[i * 3] = data[i * 4];
    rgb[i * 3 + 1] = data[i * 4 + 1];
    rgb[i * 3 + 2] = data[i * 4 + 2];
  }
  return { width, height, rgb };
}

// How many pixels of each colour lie in the picture's outer band of the given thickness.
function borderColours(picture, band) {
  const counts = new Map();
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const inBand = y < band || y >= picture.height - band || x < band || x >= picture.width - band;
      if (!inBand) continue;
      const at = (y * picture.width + x) * 3;
      const key = picture.rgb.subarray(at, at + 3).join(',');
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  }
  return counts;
}

function differingPixels(a, b) {
  let differing = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
      ++differing;
    }
  }
  return differing;
}

// A picture of width x height taken from the middle of each of its pixels in a stretched one.
function sampleBack(stretched, width, height) {
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const sy = Math.floor((y + 0.5) * stretched.height / height);
    for (let x = 0; x < width; ++x) {
      const sx = Math.floor((x + 0.5) * stretched.width / width);
      stretched.rgb.copy(rgb, (y * width + x) * 3, (sy * stretched.width + sx) * 3,
                         (sy * stretched.width + sx) * 3 + 3);
    }
  }
  return { width, height, rgb };
}

test('scene 1 shows the marquee at the border, and keys move on through the scenes', { timeout: 3 * kTimeout }, async () => {
  const { page, context, foreign, errors } = await openPage(chromium.browser);
  try {
    await page.goto(siteUrl + '?mute&clock=12:00:00');
    await waitForTitle(page, '1/19 Title screen');
    // The marquee runs round the whole screen: yellow lights on cyan (the light cyan
    // background shows as cyan, its high bit being the blink bit).
    await page.waitForFunction(() => {
      const canvas = document.getElementById('screen');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, 8);
      let yellow = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 85) ++yellow;
      }
      return yellow > 50;
    }, null, { timeout: kTimeout });
    const colours = borderColours(await canvasPicture(page), 8);
    assert.ok((colours.get('255,255,85') || 0) > 50, 'yellow marquee lights at the border');
    assert.ok((colours.get('0,170,170') || 0) > 5000, 'cyan marquee at the border');
    for (const next of ['2/19 Welcome', '3/19 Big letter alphabet']) {
      // A key pressed before the scene asks for one may be passed over: press until it moves on.
      for (let tries = 0; ; ++tries) {
        await page.keyboard.press('Space');
        const moved = await waitForTitle(page, next).then(() => true, () => false);
        if (moved) break;
        assert.ok(tries < 5, `no move to scene ${next}: title '${await page.title()}'`);
      }
    }
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The native program's dump at the first scripted key of scene 12, in the card's own pixels.
async function nativePicture(dir) {
  await promisify(execFile)(nativeDemo,
    ['--frontend', 'headless', '--autoplay', '--scene', '12', '--clock', '12:00:00',
     '--dump-aspect', 'native', '--dump', dir],
    { timeout: kTimeout });
  const names = (await readdir(dir)).filter((name) => /^\d+\.json$/.test(name)).sort();
  for (const name of names) {
    const state = JSON.parse(await readFile(join(dir, name), 'utf8'));
    if (state.scene === 12) return readPng(join(dir, name.replace('.json', '.png')));
  }
  throw new Error('the native run dumped nothing in scene 12');
}

test('scene 12 at its first key wait equals the native picture pixel for pixel', { timeout: 3 * kTimeout }, async () => {
  assert.ok(nativeDemo, 'KX_DEMO_BINARY must name the native program');
  const dir = await mkdtemp(join(tmpdir(), 'kx-web-dump-'));
  // A window whose picture, beside the controls, is 1280 x 960, so the shown picture can be
  // sampled.
  const { page, context, foreign } = await openPage(chromium.browser, {
    pauseAtScriptedKey: true, viewport: { width: 1440, height: 960 } });
  try {
    const expected = await nativePicture(dir);
    await page.goto(siteUrl + '?autoplay&mute&clock=12:00:00&scene=12');
    await page.waitForFunction(() => window.kxPage.paused && window.kxPage.scriptedKeys === 1,
                               null, { timeout: kTimeout });
    assert.equal(await page.title(), 'Kelvorantix Effects - 12/19 Overlapping windows (paused)');
    // The canvas holds the picture at the EGA's own size; the page only stretches it to 4:3.
    const shown = await canvasPicture(page);
    assert.deepEqual([shown.width, shown.height], [expected.width, expected.height]);
    assert.equal(differingPixels(shown, expected), 0, 'the canvas differs from the native picture');
    // What the window shows, stretched to 4:3 and sharp: scaled back by taking the middle of
    // each picture pixel, it is the same picture again.
    const box = await page.evaluate(() => {
      const { width, height } = document.getElementById('screen').getBoundingClientRect();
      return { width, height };
    });
    assert.deepEqual(box, { width: 1280, height: 960 });
    const shot = join(dir, 'shown.png');
    // Nothing of the page lies over the picture: the shot is the picture alone.
    await page.locator('#screen').screenshot({ path: shot });
    const scaledBack = sampleBack(readPng(shot), expected.width, expected.height);
    assert.equal(differingPixels(scaledBack, expected), 0, 'the shown picture, scaled back, differs');
    assert.deepEqual(foreign, []);
  } finally {
    await context.close();
    await rm(dir, { recursive: true, force: true });
  }
});

// Every picture the page draws from now on, as animation frames of the test's own look at
// it: its emulated frame, how many of the program's frames and sleeps had gone by, and how
// many looks (kxKeyLooks: at the last key).
async function watchDraws(page) {
  await page.evaluate(() => {
    const seen = [];
    window.kxDraws = seen;
    window.kxLooks = 0;
    window.addEventListener('keydown', () => { window.kxKeyLooks = window.kxLooks; }, true);
    let draws = window.kxPage.draws;
    const look = () => {
      ++window.kxLooks;
      const state = window.kxPage;
      if (state.draws !== draws) {
        draws = state.draws;
        seen.push({ frame: state.drawnFrame, animationFrames: state.animationFrames,
                    sleeps: state.sleeps, looks: window.kxLooks });
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
}

// Scene 12's first key wait: a still screen with blinking text. The scene's timed waits
// before it sleep too, so the wait is found by the page's count of frames: it begins some
// 520 frames into the scene.
async function stillScene12(page) {
  await page.goto(siteUrl + '?mute&clock=12:00:00&scene=12');
  await waitForTitle(page, '12/19 Overlapping windows');
  const start = await page.evaluate(() => window.kxPage.frames);
  await page.waitForFunction((n) => window.kxPage.frames >= n, start + 600, { timeout: kTimeout });
  const sleeps = await page.evaluate(() => window.kxPage.sleeps);
  await page.waitForFunction((n) => window.kxPage.sleeps > n + 2, sleeps, { timeout: kTimeout });
}

test('a still screen sleeps between the blink phases and draws each at its own frame', { timeout: 2 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser);
  try {
    await stillScene12(page);
    await watchDraws(page);
    await page.waitForFunction(() => window.kxDraws.length >= 9, null, { timeout: kTimeout });
    const draws = await page.evaluate(() => window.kxDraws.slice(0, 9));
    for (const [i, draw] of draws.entries()) {
      // Blinking cells show for 16 frames and hide for 16: a phase turns at a multiple of 16,
      // drawn then or at the frame after when an animation frame ends the sleep.
      assert.ok(draw.frame % 16 <= 1, `draw ${i} at frame ${draw.frame}, late for its phase`);
      if (i === 0) continue;
      const last = draws[i - 1];
      assert.ok(draw.frame - last.frame >= 15 && draw.frame - last.frame <= 17,
                `phases drawn at frames ${last.frame} and ${draw.frame}`);
      // Asleep in between: no animation frame of the program's (60 a second would be 13).
      assert.ok(draw.animationFrames - last.animationFrames <= 1,
                `${draw.animationFrames - last.animationFrames} animation frames in one phase`);
      assert.ok(draw.sleeps > last.sleeps, 'a phase went by without a sleep');
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a key wakes a still screen and is answered at the next frame', { timeout: 2 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser);
  try {
    await stillScene12(page);
    await watchDraws(page);
    // The key goes in just after a phase turn, the farthest from the next one.
    const turns = await page.evaluate(() => window.kxDraws.length);
    await page.waitForFunction((n) => window.kxDraws.length > n, turns, { timeout: kTimeout });
    const at = await page.evaluate(() => ({ draws: window.kxDraws.length, keys: window.kxPage.keys }));
    await page.keyboard.press('Space');
    // The answer (the last window taken away) is drawn as when awake: at the first or second
    // animation frame after the key (the first may come before the next emulated frame is
    // due), seen by the look at that frame or the next; the next phase is some ten away.
    await page.waitForFunction((n) => window.kxDraws.length > n, at.draws, { timeout: kTimeout });
    const answer = await page.evaluate((n) => window.kxDraws[n], at.draws);
    const keyLooks = await page.evaluate(() => window.kxKeyLooks);
    assert.equal(await page.evaluate(() => window.kxPage.keys), at.keys + 1);
    assert.ok(answer.looks - keyLooks <= 3,
              `answered ${answer.looks - keyLooks} animation frames after the key`);
    assert.ok(answer.frame % 16 > 1, `the answer came at frame ${answer.frame}, at a phase turn`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The emulated moment, in seconds, at which each of the native program's waits of a set time
// (WaitSeconds) begins in the run from scene 19, with their lengths.
async function nativeTimedWaits(dir) {
  const trace = join(dir, 'trace.jsonl');
  await promisify(execFile)(nativeDemo,
    ['--frontend', 'headless', '--autoplay', '--scene', '19', '--clock', '12:00:00',
     '--trace', trace, '--trace-ops', 'WaitSeconds'],
    { timeout: kTimeout });
  const lines = (await readFile(trace, 'utf8')).split('\n').filter((line) => line !== '');
  return lines.map((line) => JSON.parse(line)).map((op) => ({ at: op.t, seconds: op.args[0] }));
}

test('a timed wait on a still screen sleeps through and draws the frame after it at its moment', { timeout: 3 * kTimeout }, async () => {
  assert.ok(nativeDemo, 'KX_DEMO_BINARY must name the native program');
  const dir = await mkdtemp(join(tmpdir(), 'kx-web-trace-'));
  const { page, context, errors } = await openPage(chromium.browser);
  try {
    // Scene 19 waits 3 s, 3 s and 2 s with its screen still, the demonstration's last waits.
    const waits = await nativeTimedWaits(dir);
    const wait = waits[waits.length - 3];
    assert.equal(wait.seconds, 3);
    // 3 s is 55 timer ticks of 100000 emulated units; a frame is 26000 units.
    const start = Math.round(wait.at * 1_820_000);
    const after = Math.ceil((start + 55 * 100_000) / 26_000);
    await page.goto(siteUrl + '?mute&clock=12:00:00&scene=19');
    await waitForTitle(page, '19/19');
    await watchDraws(page);
    await page.waitForFunction((n) => window.kxDraws.some((draw) => draw.frame >= n), after,
                               { timeout: kTimeout });
    const draws = await page.evaluate(() => window.kxDraws);
    const next = draws.findIndex((draw) => draw.frame >= after);
    assert.ok(next > 0, 'no draw before the wait');
    const [last, first] = [draws[next - 1], draws[next]];
    assert.ok(last.frame <= Math.ceil(start / 26_000), `a draw at frame ${last.frame} in the wait`);
    // Drawn then or at the frame after, when an animation frame ends the last sleep.
    assert.ok(first.frame <= after + 1, `the frame after the wait (${after}) drawn at ${first.frame}`);
    // Asleep in between, a second at the most each time, once the typing's last two clicks
    // (two ticks, some 8 frames) have sounded: awake, 60 animation frames a second would be
    // some 180.
    assert.ok(first.sleeps - last.sleeps >= 3, `${first.sleeps - last.sleeps} sleeps in 3 s`);
    assert.ok(first.animationFrames - last.animationFrames <= 12,
              `${first.animationFrames - last.animationFrames} animation frames in the wait`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await rm(dir, { recursive: true, force: true });
  }
});

test('the page plays with no network but 127.0.0.1 and loads only its three files', { timeout: 2 * kTimeout }, async () => {
  const { page, context, foreign, errors } = await openPage(chromium.browser);
  const loaded = [];
  page.on('requestfinished', (request) => loaded.push(new URL(request.url()).pathname));
  try {
    await page.goto(siteUrl + '?autoplay&mute');
    await page.waitForFunction(() => window.kxPage.frames > 70, null, { timeout: kTimeout });
    assert.deepEqual(foreign, [], 'requests away from 127.0.0.1');
    assert.deepEqual(errors, []);
    assert.deepEqual(loaded.sort(), ['/', '/kelvorantix.js', '/kelvorantix.wasm']);
    const files = (await readdir(site)).sort();
    assert.deepEqual(files, ['index.html', 'kelvorantix.js', 'kelvorantix.wasm']);
    // Its icon is a picture inside the page; a search result has its description.
    const head = await page.evaluate(async () => {
      const icon = new Image();
      icon.src = document.querySelector('link[rel=icon]').href;
      await icon.decode();
      return { icon: icon.naturalWidth > 0 && icon.src.startsWith('data:image/svg+xml,'),
               description: document.querySelector('meta[name=description]').content };
    });
    assert.equal(head.icon, true);
    assert.match(head.description, /23 text-screen effects .* 19 scenes/);
  } finally {
    await context.close();
  }
});

test('without JavaScript the page says what it needs', { timeout: kTimeout }, async () => {
  const { page, context } = await openPage(chromium.browser, { javaScript: false });
  try {
    await page.goto(siteUrl);
    // That line alone: no controls and no loading that never ends.
    const shown = await page.evaluate(() => Array.from(document.querySelectorAll('p, button, #notice'))
        .filter((element) => element.checkVisibility()).map((element) => element.textContent));
    assert.deepEqual(shown, ['The demonstration is a program for the browser: allow JavaScript ' +
                             'for this page and reload it.']);
  } finally {
    await context.close();
  }
});

test('the sound button turns the speaker on, off and on again', { timeout: 2 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser);
  const sound = () => page.evaluate(() => {
    const button = document.getElementById('sound');
    return { label: button.textContent, pressed: button.getAttribute('aria-pressed'),
             on: window.kxPage.sound, samples: window.kxPage.soundSamples,
             frames: window.kxPage.frames };
  });
  try {
    // Scene 3's big letters sound, and its key wait at the end plays silence: every frame
    // played queues samples.
    await page.goto(siteUrl + '?clock=12:00:00&scene=3');
    await waitForTitle(page, '3/19');
    assert.deepEqual(await sound().then(({ label, pressed, on, samples }) => [label, pressed, on, samples]),
                     ['sound off', 'false', false, 0], 'no sound before a gesture');
    await page.click('#sound');
    assert.deepEqual(await sound().then(({ label, pressed, on }) => [label, pressed, on]),
                     ['sound on', 'true', true]);
    // The big letters' tone, at the synthesis' level: peaks near -12 dBFS, never clipped.
    await page.waitForFunction(() => window.kxPage.soundPeak > 0.1, null, { timeout: kTimeout });
    const peak = await page.evaluate(() => window.kxPage.soundPeak);
    assert.ok(peak < 0.3, `peak ${peak}`);
    // Off: a second of frames goes by without a sample queued.
    await page.click('#sound');
    const off = await sound();
    assert.deepEqual([off.label, off.pressed, off.on], ['sound off', 'false', false]);
    await page.waitForFunction((n) => window.kxPage.frames >= n, off.frames + 70, { timeout: kTimeout });
    assert.equal((await sound()).samples, off.samples, 'samples queued with the sound off');
    // A key is no longer the gesture that turns it on: the viewer turned it off.
    await page.keyboard.press('x');
    await page.waitForFunction((n) => window.kxPage.frames >= n, off.frames + 140, { timeout: kTimeout });
    assert.equal((await sound()).samples, off.samples, 'a key turned the sound on again');
    await page.click('#sound');
    await page.waitForFunction((n) => window.kxPage.soundSamples > n, off.samples, { timeout: kTimeout });
    assert.equal((await sound()).label, 'sound on');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The address's options refused in the command line's words, a long value cut short as the
// command line cuts it, control characters escaped: the whole line stays on the screen.
test('a refused option is told in one line that stays on the screen', { timeout: 3 * kTimeout }, async () => {
  const long = '9'.repeat(5000);
  const cut = '9'.repeat(64) + '...';
  const speed = "' is not xt, at, 386, max or a factor from 0.01 to 100";
  const cases = [
    ['speed=1000', "speed: '1000" + speed],
    ['speed=0.001', "speed: '0.001" + speed],
    ['speed=1e9', "speed: '1e9" + speed],
    [`speed=${long}`, `speed: '${cut}${speed}`],
    ['speed=%1b%5b31m%0a', "speed: '\\x1b[31m\\x0a" + speed],
    [`scene=${long}`, `scene: '${cut}' is not a scene number 1 to 19`],
    [`clock=${long}`, `clock: '${cut}' is not a time HH:MM:SS[.cc]`],
    ['clock=12:00:00%1b', "clock: '12:00:00\\x1b' is not a time HH:MM:SS[.cc]"],
    // A NUL would end the program's argument early and leave "3", a good scene.
    ['scene=3%00x', "scene: '3\\x00x' holds a NUL character"],
    ['speed=2%00junk', "speed: '2\\x00junk' holds a NUL character"],
  ];
  const { page, context, foreign, errors } = await openPage(chromium.browser);
  try {
    for (const [query, message] of cases) {
      await page.goto(siteUrl + '?mute&' + query);
      await page.waitForFunction(() => window.kxPage.error !== null, null, { timeout: kTimeout });
      const shown = await page.evaluate(() => {
        const notice = document.getElementById('notice');
        const box = notice.getBoundingClientRect();
        return { error: window.kxPage.error, text: notice.textContent,
                 inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth &&
                         box.bottom <= innerHeight };
      });
      assert.equal(shown.error, message, query);
      assert.equal(shown.text, message, query);
      assert.ok(shown.inside, `${query}: the notice runs off the screen`);
    }
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('while the program loads, the page shows how much of it has come', { timeout: 2 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser);
  try {
    // 1.6 Mbit/s: the program's code takes seconds to come.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 20, downloadThroughput: 200_000, uploadThroughput: -1 });
    const { size } = await stat(join(site, 'kelvorantix.wasm'));
    const loaded = page.goto(siteUrl + '?mute&clock=12:00:00');
    // Part of the code counted, in the notice and on the bar.
    await page.waitForFunction((total) => {
      const shown = /^Loading the demonstration: (\d+) of (\d+) KB$/.exec(
          document.getElementById('notice').textContent);
      const bar = document.getElementById('progress');
      return shown && +shown[1] > 0 && +shown[1] < +shown[2] &&
             +shown[2] === Math.round(total / 1024) && !bar.hidden && bar.max === total &&
             bar.value > 0 && bar.value < total;
    }, size, { timeout: kTimeout, polling: 50 });
    await loaded;
    await page.waitForFunction(() => window.kxPage.firstPictureMs !== null, null, { timeout: kTimeout });
    const end = await page.evaluate(() => ({ loaded: window.kxPage.loaded, total: window.kxPage.total,
                                             hidden: document.getElementById('status').hidden }));
    assert.deepEqual(end, { loaded: size, total: size, hidden: true });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A site that sends the first part of the program's code and then drops the connection.
async function startBrokenSite() {
  const wasm = await readFile(join(site, 'kelvorantix.wasm'));
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.slice(1) || 'index.html';
    if (name === 'kelvorantix.wasm') {
      response.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': wasm.length });
      response.write(wasm.subarray(0, wasm.length >> 2), () => response.socket.destroy());
      return;
    }
    const body = await readFile(join(site, name)).catch(() => null);
    response.writeHead(body ? 200 : 404, { 'Content-Type': name.endsWith('.js') ?
        'text/javascript' : 'text/html' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

test('a failed load says in one line what failed and what to do', { timeout: 3 * kTimeout }, async () => {
  const broken = await startBrokenSite();
  const wasm = '**/kelvorantix.wasm';
  const cases = [
    ['the code is missing', wasm, (route) => route.fulfill({ status: 404, body: 'not found' }),
     'Could not load kelvorantix.wasm (HTTP 404): reload the page; if that fails, the site is missing the file.'],
    ['the site does not answer', wasm, (route) => route.abort('connectionrefused'),
     'Could not load kelvorantix.wasm (no answer from the site): check the connection and reload the page.'],
    ['the code is damaged', wasm,
     (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: 'not a program' }),
     'Could not start kelvorantix.wasm, which is damaged: reload the page; if that fails, the site needs building again.'],
    ['the loader is missing', '**/kelvorantix.js', (route) => route.fulfill({ status: 404, body: '' }),
     'Could not load kelvorantix.js: check the connection and reload the page.'],
    ['the download breaks off', null, null,
     'Could not load kelvorantix.wasm (the download broke off): check the connection and reload the page.'],
  ];
  try {
    for (const [name, pattern, handler, message] of cases) {
      const { page, context, foreign } = await openPage(chromium.browser,
                                                        { viewport: { width: 1280, height: 800 } });
      try {
        if (pattern) await page.route(pattern, handler);
        await page.goto((pattern ? siteUrl : broken.url) + '?clock=12:00:00');
        await page.waitForFunction(() => window.kxPage.error !== null, null, { timeout: kTimeout });
        const shown = await page.evaluate(() => {
          const notice = document.getElementById('notice');
          const visible = (id) => document.getElementById(id).checkVisibility();
          return { error: window.kxPage.error, text: notice.textContent, notice: visible('notice'),
                   lines: Math.round(notice.getBoundingClientRect().height /
                                     parseFloat(getComputedStyle(notice).lineHeight)),
                   sound: visible('sound'), pause: visible('pause'), progress: visible('progress') };
        });
        assert.deepEqual(shown, { error: message, text: message, notice: true, lines: 1, sound: false,
                                  pause: false, progress: false }, name);
        assert.deepEqual(foreign, [], name);
      } finally {
        await context.close();
      }
    }
  } finally {
    broken.server.close();
  }
});
