// The native program's video recordings in Debian's headless Chromium: both kinds load and
// play at their size and length. KX_DEMO_BINARY names the native program.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { openBrowser, openPage } from './browser.mjs';
import { startServer } from './serve.mjs';

const nativeDemo = process.env.KX_DEMO_BINARY;
const kTimeout = 60_000;
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
};

let dir;
let server;
let url;
let chromium;

before(async () => {
  assert.ok(nativeDemo, 'KX_DEMO_BINARY must name the native program');
  dir = await mkdtemp(join(tmpdir(), 'kx-web-video-'));
  // Scene 19 to the end: text and graphics modes and the big letters' tone, 11.44 s.
  await promisify(execFile)(nativeDemo,
    ['--frontend', 'headless', '--scene', '19', '--keys', 'Space@1', '--clock', '10:00:00',
     '--record', join(dir, 'run.mp4'), '--record', join(dir, 'run.webm')],
    { timeout: kTimeout });
  await writeFile(join(dir, 'index.html'), '<!doctype html><title>recordings</title><body></body>');
  ({ server, url } = await startServer(dir, 0, kTypes));
  chromium = await openBrowser();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
  if (dir) await rm(dir, { recursive: true, force: true });
});

// Loads the video, plays it until a quarter of a second has gone by, and tells what it showed.
function playVideo(src) {
  const video = document.createElement('video');
  video.muted = true;
  video.src = src;
  document.body.append(video);
  return new Promise((resolve, reject) => {
    video.onerror = () => reject(new Error(`${src}: media error ${video.error && video.error.code}`));
    video.onloadeddata = () => {
      video.play().catch(reject);
      const check = () => {
        if (video.currentTime < 0.25) return requestAnimationFrame(check);
        resolve({ width: video.videoWidth, height: video.videoHeight, duration: video.duration });
      };
      check();
    };
  });
}

for (const name of ['run.mp4', 'run.webm']) {
  test(`${name} plays in Chromium at its size and length`, { timeout: 2 * kTimeout }, async () => {
    const { page, context, foreign, errors } = await openPage(chromium.browser);
    try {
      await page.goto(url + 'index.html');
      const shown = await page.evaluate(playVideo, name);
      assert.deepEqual([shown.width, shown.height], [640, 480]);
      assert.ok(Math.abs(shown.duration - 11.44) < 0.05, `length ${shown.duration} s`);
      assert.deepEqual(foreign, []);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
