// The page's controls in Debian's headless Chromium, on a phone's touch screen and at a
// laptop's 1280 x 800: taps as keys, pausing, the key help, the keys left to the browser, the
// end and playing again, and the controls laid out beside the picture, never over it.
// KX_SITE names the site folder.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { openBrowser, openPage, waitForTitle } from './browser.mjs';
import { startServer } from './serve.mjs';

const site = process.env.KX_SITE;
const kTimeout = 60_000;
const kPhone = { width: 390, height: 844 };
const kLaptop = { width: 1280, height: 800 };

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

const pageState = (page) => page.evaluate(() => ({ ...window.kxPage }));

// A key before the scene waits for one may go by unseen, or only cut a pause short: pressed
// again until the title names the next scene.
async function pressUntil(page, press, next) {
  for (let tries = 0; ; ++tries) {
    await press();
    if (await waitForTitle(page, next, 3000).then(() => true, () => false)) return;
    assert.ok(tries < 20, `no move to scene ${next}: title '${await page.title()}'`);
  }
}

test('on a phone, taps on the picture are keys through the first three scenes, and pausing is a button of its own', { timeout: 4 * kTimeout }, async () => {
  const { page, context, foreign, errors } = await openPage(chromium.browser,
                                                            { touch: true, viewport: kPhone });
  try {
    await page.goto(siteUrl + '?mute&clock=12:00:00');
    await waitForTitle(page, '1/19 Title screen');
    for (const next of ['2/19 Welcome', '3/19 Big letter alphabet']) {
      await pressUntil(page, () => page.tap('#screen'), next);
    }
    await page.tap('#pause');
    await page.waitForFunction(() => window.kxPage.paused, null, { timeout: kTimeout });
    assert.match(await page.title(), /3\/19 Big letter alphabet \(paused\)$/);
    assert.equal(await page.getAttribute('#pause', 'aria-pressed'), 'true');
    // The tap that goes on is no key for the program; the PC's keys are buttons.
    const { keys } = await pageState(page);
    await page.tap('#screen');
    await page.waitForFunction(() => !window.kxPage.paused, null, { timeout: kTimeout });
    assert.equal((await pageState(page)).keys, keys);
    for (const key of ['Esc', 'PgUp', 'Up', 'PgDn', 'Down']) {
      await page.tap(`[data-key="${key}"]`);
    }
    assert.equal((await pageState(page)).keys, keys + 5);
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a phone, the Esc button leaves the scrolling text windows of scene 14', { timeout: 3 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser, { touch: true, viewport: kPhone });
  try {
    await page.goto(siteUrl + '?mute&clock=12:00:00&scene=14');
    await waitForTitle(page, '14/19');
    // Only Esc ends each of the three windows; the scene after them names itself.
    await pressUntil(page, () => page.tap('[data-key="Esc"]'), '15/19');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Every control the page shows lies outside the picture and inside the window, and the
// picture keeps its 4:3 shape at the largest size they leave it.
test('the controls lie beside the picture, never over it, in windows of every shape', { timeout: 3 * kTimeout }, async () => {
  const layouts = [
    // name, window, touch, the picture's least width
    ['phone upright', kPhone, true, 390],
    ['phone on its side', { width: 844, height: 390 }, true, 520],
    ['laptop', kLaptop, false, 1066],
    ['full HD', { width: 1920, height: 1080 }, false, 1440],
    ['4:3 window', { width: 1024, height: 768 }, false, 940],
    ['small window', { width: 320, height: 240 }, false, 250],
  ];
  for (const [name, viewport, touch, leastWidth] of layouts) {
    const { page, context, errors } = await openPage(chromium.browser, { touch, viewport });
    try {
      await page.goto(siteUrl + '?mute&clock=12:00:00');
      await page.waitForFunction(() => window.kxPage.frames > 5, null, { timeout: kTimeout });
      const layout = await page.evaluate(() => {
        const box = (element) => {
          const { left, top, right, bottom } = element.getBoundingClientRect();
          return { left, top, right, bottom };
        };
        const shown = Array.from(document.querySelectorAll('button, #status'))
            .filter((element) => element.checkVisibility());
        return { picture: box(document.getElementById('screen')),
                 shown: shown.map((element) => ({ name: element.id || element.textContent,
                                                  ...box(element) })),
                 pcKeys: document.querySelectorAll('#pc-keys button').length ===
                         shown.filter((element) => element.dataset.key).length };
      });
      const { picture } = layout;
      const width = picture.right - picture.left;
      assert.ok(width >= leastWidth, `${name}: the picture is ${width} wide`);
      assert.equal(picture.bottom - picture.top, Math.floor(width * 3 / 4), `${name}: not 4:3`);
      const inside = (box) => box.left >= 0 && box.top >= 0 && box.right <= viewport.width &&
                              box.bottom <= viewport.height;
      assert.ok(inside(picture), `${name}: the picture runs off the window`);
      assert.ok(layout.shown.length >= 3, `${name}: the controls are missing`);
      for (const control of layout.shown) {
        const over = control.left < picture.right && control.right > picture.left &&
                     control.top < picture.bottom && control.bottom > picture.top;
        assert.ok(!over, `${name}: '${control.name}' lies over the picture`);
        assert.ok(inside(control), `${name}: '${control.name}' runs off the window`);
      }
      assert.equal(layout.pcKeys, touch, `${name}: the PC's keys as buttons only for touch`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test('the key help, Ctrl+S, and the keys a button or the browser keeps', { timeout: 2 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser, { viewport: kLaptop });
  try {
    await page.goto(siteUrl + '?mute&clock=12:00:00');
    await waitForTitle(page, '1/19 Title screen');
    // The help pauses while it is open; Esc closes it and goes on, and reaches no scene.
    await page.click('#help-button');
    const help = await page.evaluate(() => ({
      shown: document.getElementById('help').checkVisibility(),
      text: document.getElementById('help').textContent,
      expanded: document.getElementById('help-button').getAttribute('aria-expanded'),
      paused: window.kxPage.paused }));
    assert.deepEqual([help.shown, help.expanded, help.paused], [true, 'true', true]);
    for (const words of ['any key', 'PgUp', 'Esc', 'Pause, Ctrl+S', 'Tab', 'F11']) {
      assert.ok(help.text.includes(words), `the help leaves out ${words}`);
    }
    const { keys } = await pageState(page);
    await page.keyboard.press('Escape');
    const closed = await pageState(page);
    assert.deepEqual([closed.paused, closed.keys], [false, keys]);
    assert.equal(await page.evaluate(() => document.getElementById('help').hidden), true);
    // Ctrl+S pauses as in the window, and the next key only goes on.
    await page.keyboard.press('Control+s');
    assert.equal((await pageState(page)).paused, true);
    await page.keyboard.press('x');
    assert.deepEqual(await pageState(page).then(({ paused, keys: taken }) => [paused, taken]),
                     [false, keys]);
    // A focused button's Enter works the button, not the program.
    await page.focus('#pause');
    await page.keyboard.press('Enter');
    assert.deepEqual(await pageState(page).then(({ paused, keys: taken }) => [paused, taken]),
                     [true, keys]);
    await page.keyboard.press('Enter');
    // Tab moves the focus on to the buttons.
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
    // What the program takes and what stays the browser's, sent as the keyboard sends it.
    const cases = [
      ['Tab', false], ['F5', false], ['F11', false], ['F12', false],
      [' ', true], ['Enter', true], ['F1', true], ['PageDown', true], ['a', true],
    ];
    for (const [key, taken] of cases) {
      const result = await page.evaluate((name) => {
        const before = window.kxPage.keys;
        const event = new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true });
        const prevented = !document.body.dispatchEvent(event);
        return { prevented, counted: window.kxPage.keys - before };
      }, key);
      assert.deepEqual(result, { prevented: taken, counted: taken ? 1 : 0 }, `key '${key}'`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('at the end the page offers to play again, and plays from scene 1', { timeout: 3 * kTimeout }, async () => {
  const { page, context, errors } = await openPage(chromium.browser, { viewport: kLaptop });
  try {
    await page.goto(siteUrl + '?autoplay&clock=12:00:00&scene=19');
    await page.waitForFunction(() => window.kxPage.ended !== null, null, { timeout: kTimeout });
    const shown = (id) => page.evaluate((name) =>
        document.getElementById(name).checkVisibility(), id);
    assert.equal((await pageState(page)).ended, 0);
    assert.equal(await page.textContent('#notice'), 'The demonstration has ended.');
    assert.deepEqual([await shown('replay'), await shown('sound'), await shown('pause')],
                     [true, false, false]);
    await page.click('#replay');
    await waitForTitle(page, '1/19 Title screen');
    const again = await pageState(page);
    assert.deepEqual([again.ended, again.running], [null, true]);
    assert.deepEqual([await shown('status'), await shown('sound'), await shown('pause')],
                     [false, true, true]);
    // The click that plays again is the gesture that turns the sound on.
    assert.equal(again.sound, true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
