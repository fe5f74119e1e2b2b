// Debian's Chromium, headless and fresh, driven through playwright-core; nothing downloads a
// browser. Every request that does not go to 127.0.0.1 fails the page.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('chromium is not on PATH (scripts/web installs it)');
}

// playwright-core gives every launch a fresh profile folder of its own and removes it after.
export async function openBrowser() {
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox cannot run as root; anyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    timeout: 60_000,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    async close() {
      await browser.close().catch(() => {});
    },
  };
}

// A page whose every request away from 127.0.0.1 is refused and remembered; options.touch
// makes it a phone's, with a touch screen as its only pointer, and options.javaScript false
// turns scripts off.
export async function openPage(browser, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 800, height: 600 },
    hasTouch: Boolean(options.touch),
    isMobile: Boolean(options.touch),
    javaScriptEnabled: options.javaScript !== false,
  });
  const page = await context.newPage();
  const foreign = [];
  const errors = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.protocol === 'data:' || url.hostname === '127.0.0.1') return route.continue();
    foreign.push(route.request().url());
    return route.abort('blockedbyclient');
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  if (options.pauseAtScriptedKey) {
    await page.addInitScript(() => { window.kxPauseAtScriptedKey = true; });
  }
  page.setDefaultTimeout(60_000);
  return { page, context, foreign, errors };
}

// Waits until the page's title holds the given text, as it does once a scene has begun.
export async function waitForTitle(page, part, timeout = 60_000) {
  await page.waitForFunction((text) => document.title.includes(text), part, { timeout });
}
