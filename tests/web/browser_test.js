// SPDX-License-Identifier: MIT
// The browser page in a real headless Chromium (playwright-core driving the
// chromium found on PATH): a person's session with mouse, touch and keys, the
// canvas compared pixel for pixel with the native runner's snapshot of the same
// session, the password from the address, and the page's figures (first picture,
// the heaviest fan, the processor while idle), printed, not asserted.
//
//   node tests/web/browser_test.js SITE_DIR NATIVE_REPLAY
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [siteDir, nativeReplay] = process.argv.slice(2);
if (!siteDir || !nativeReplay) {
  console.error('usage: node browser_test.js SITE_DIR NATIVE_REPLAY');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fieldlines-browser-'));

// ---- The native runner's pictures ------------------------------------------------

// A snapshot of a session by the native runner, served to the page under /expected/.
let snapshots = 0;
function nativeSnapshot(lines, args = []) {
  const name = `native${++snapshots}.png`;
  const script = path.join(work, `native${snapshots}.txt`);
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const result = spawnSync(nativeReplay, ['--script', script, '--snapshot', path.join(work, name), '--', ...args]);
  if (result.status !== 3) throw new Error(`native runner: exit ${result.status}: ${result.stderr}`);
  return '/expected/' + name;
}

// ---- A static server for the site and the expected pictures ------------------------

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.png': 'image/png' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://localhost');
  let file = null;
  if (url.pathname.startsWith('/expected/')) file = path.join(work, path.basename(url.pathname));
  else file = path.join(siteDir, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(data);
  });
});

// ---- Checks -----------------------------------------------------------------------

let failures = 0;
function check(ok, what, detail = '') {
  if (ok) console.log(`ok   ${what}`);
  else {
    ++failures;
    console.log(`FAIL ${what}${detail ? ': ' + detail : ''}`);
  }
}

// Waits until the canvas shows the expected picture exactly (every pixel's colour);
// gives the number of differing pixels at the end.
async function canvasDiffers(page, expectedUrl, timeoutMs = 15000) {
  return page.evaluate(async ({ expectedUrl, timeoutMs }) => {
    const blob = await (await fetch(expectedUrl)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(640, 350).getContext('2d');
    scratch.drawImage(bitmap, 0, 0);
    const want = scratch.getImageData(0, 0, 640, 350).data;
    const canvas = document.getElementById('screen');
    const deadline = performance.now() + timeoutMs;
    let differing = 0;
    for (;;) {
      const have = canvas.getContext('2d').getImageData(0, 0, 640, 350).data;
      differing = 0;
      for (let i = 0; i < have.length; i += 4) {
        if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) ++differing;
      }
      if (differing === 0 || performance.now() > deadline) return differing;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, { expectedUrl, timeoutMs });
}

async function expectPicture(page, lines, what, args = []) {
  const differing = await canvasDiffers(page, nativeSnapshot(lines, args));
  check(differing === 0, what, `${differing} pixels differ from the native runner's snapshot`);
}

// ---- The session ------------------------------------------------------------------

// Script lines of a press and release at a screen pixel.
const press = (x, y, buttons) => [`mouse ${x} ${y} ${buttons}`, `mouse ${x} ${y} 0`];

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const executable = process.env.CHROMIUM ||
    spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).stdout.trim();
  if (!executable) throw new Error('no chromium on PATH (or in CHROMIUM)');
  const browser = await chromium.launch({ executablePath: executable, args });
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 820 }, hasTouch: true });
    await session(context, base);
    await passwordSession(context, base);
    await setupSession(context, base);
    await openInPlace(context, base);
    await heaviestFan(context, base);
  } finally {
    await browser.close();
    server.close();
  }
}

// Opens the page and collects what it reports on the console.
async function open(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  const box = await page.locator('#screen').boundingBox();
  // The page's point at the centre of a screen pixel.
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350];
  return { page, errors, box, at };
}

async function click(page, at, x, y, button = 'left') {
  await page.mouse.move(...at(x, y));
  await page.mouse.down({ button });
  await page.waitForTimeout(30);
  await page.mouse.up({ button });
  await page.waitForTimeout(30);
}

async function touch(page, cdp, at, x, y, holdMs) {
  const [px, py] = at(x, y);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: px, y: py }] });
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(50);
}

async function session(context, base) {
  const { page, errors, box, at } = await open(context, base + 'index.html');
  // The first picture: the title screen, after the load began.
  await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
  const firstMs = await page.evaluate(() => Module.presentedAt);
  console.log(`     first picture ${firstMs.toFixed(0)} ms after the navigation started`);
  check(Math.abs(box.width / box.height - 4 / 3) < 0.01, 'the canvas is shown at 4:3',
        `${box.width} x ${box.height}`);
  const backing = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return [canvas.width, canvas.height];
  });
  check(backing[0] === 640 && backing[1] === 350, 'the canvas holds 640 x 350 pixels', backing.join(' x '));
  await expectPicture(page, [], 'the title screen');

  const lines = ['key enter', 'mouse 320 250 0'];
  await page.keyboard.press('Enter');
  await expectPicture(page, lines, 'Enter leaves the title for the editor');

  // The idle page: no busy loop while the editor waits for a press.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  const started = Date.now();
  await page.waitForTimeout(5000);
  const share = (await busy() - before) / ((Date.now() - started) / 1000);
  console.log(`     idle editor: the page's main thread busy ${(100 * share).toFixed(2)} % of the time`);

  // Left towards -1, right towards +1, a tap is the left button, a long press the right.
  await click(page, at, 440, 180, 'left');
  await click(page, at, 180, 180, 'right');
  await click(page, at, 180, 180, 'right');
  await touch(page, cdp, at, 320, 90, 800);
  await touch(page, cdp, at, 300, 270, 60);
  lines.push(...press(440, 180, 1), ...press(180, 180, 2), ...press(180, 180, 2), ...press(320, 90, 2),
             ...press(300, 270, 1));
  await expectPicture(page, lines, 'clicks and touches place charges (left -1, right +1, long press +1, tap -1)');

  // The middle button counts as any button other than the left: towards +4.
  await click(page, at, 500, 300, 'middle');
  lines.push(...press(500, 300, 4));
  await expectPicture(page, lines, 'the middle button steps a charge up');

  // The menu, held open on its button, then field lines: the fan.
  await page.mouse.move(...at(600, 330));
  await page.mouse.down();
  lines.push('mouse 600 330 1');
  await expectPicture(page, lines, 'the menu opens');
  await page.mouse.up();
  await click(page, at, 300, 157);
  lines.push('mouse 600 330 0', ...press(300, 157, 1), 'mouse 300 157 0');
  await expectPicture(page, lines, 'field-line mode draws the fan');

  await click(page, at, 100, 60);
  lines.push(...press(100, 60, 1));
  await expectPicture(page, lines, 'a click draws a field line through its point');

  // The strip under the canvas: the hint of field-line mode, the readout under the
  // pointer, the language button (pressed twice, back to Russian before anything is
  // drawn again), and the help page, whose closing click never reaches the canvas.
  await page.mouse.move(...at(100, 62));
  await page.waitForFunction(() => document.getElementById('readout').textContent.includes('V ='), null,
                             { timeout: 5000 }).catch(() => {});
  const strip = () => page.evaluate(() => [document.getElementById('hint').textContent,
                                           document.getElementById('readout').textContent]);
  let [hint, readout] = await strip();
  check(hint === 'Щелчок рисует силовую линию через точку. МЕНЮ - меню.', 'the hint of field-line mode', hint);
  check(readout.startsWith('x 5.0  y 3.4') && readout.includes('V ='), 'the readout under the pointer', readout);
  await page.click('#language');
  await page.waitForFunction(() => document.getElementById('hint').textContent.startsWith('Click'), null,
                             { timeout: 5000 }).catch(() => {});
  [hint] = await strip();
  check(hint === 'Click to draw a field line through the point. MENU: menu.', 'the hint in English', hint);
  await page.click('#language');
  await page.waitForFunction(() => document.getElementById('hint').textContent.startsWith('Щелчок'), null,
                             { timeout: 5000 }).catch(() => {});
  await page.click('#help');
  check(await page.isVisible('#help-page'), 'the help page opens over the picture');
  await page.click('#help-page');
  check(!(await page.isVisible('#help-page')), 'a click on the help page closes it');
  await expectPicture(page, lines, 'the click that closed help reached nothing');

  const menuOpen = await page.evaluate(() => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    return !document.getElementById('screen').dispatchEvent(e);
  });
  check(menuOpen, 'no context menu over the canvas');
  check(errors.length === 0, 'no console error', errors.join(' | '));
  await page.close();
}

async function passwordSession(context, base) {
  // "пароль" percent-encoded in the address.
  const { page, errors, at } = await open(context, base + 'index.html?args=%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C');
  const password = ['пароль'];
  await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
  await page.keyboard.press('Enter');
  await click(page, at, 200, 180, 'right');
  await page.mouse.move(...at(600, 330));
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
  await click(page, at, 300, 157);
  const lines = ['key enter', 'mouse 320 250 0', ...press(200, 180, 2), 'mouse 600 330 1', 'mouse 600 330 0',
                 ...press(300, 157, 1)];
  await expectPicture(page, lines, 'a password in the address is asked for', password);
  // Typed on a Russian layout: the keys' places are those of "gfhjkm".
  const cdp = await context.newCDPSession(page);
  const places = ['KeyG', 'KeyF', 'KeyH', 'KeyJ', 'KeyK', 'KeyM'];
  for (let i = 0; i < places.length; ++i) {
    const key = password[0][i];
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code: places[i], text: key });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: places[i] });
  }
  lines.push('type пароль', 'mouse 300 157 0');
  await expectPicture(page, lines, 'the password typed in Cyrillic is accepted: the fan', password);
  check(errors.length === 0, 'no console error with a password', errors.join(' | '));
  await page.close();
}

// Setups: from the address, saved by download, shared as a link, opened from a file.
async function setupSession(context, base) {
  const dipole = [...press(200, 162, 2), ...press(200, 162, 2), ...press(400, 162, 1), ...press(400, 162, 1)];
  let { page, errors } = await open(context, base + 'index.html?setup=10,9,2;20,9,-2');
  await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
  await page.keyboard.press('Enter');
  await expectPicture(page, ['key enter', 'mouse 320 250 0', ...dipole],
                      'a setup in the address: the editor shows its charges');
  const download = page.waitForEvent('download');
  await page.click('#save-setup');
  const saved = fs.readFileSync(await (await download).path(), 'utf8');
  check(/^fieldlines-setup 1$/m.test(saved) && /^charge 10 9 \+?2$/m.test(saved) && /^charge 20 9 -2$/m.test(saved),
        'the setup is saved by download', JSON.stringify(saved));
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('notice').textContent.includes('setup='));
  const link = await page.locator('#notice').textContent();
  check(link.includes('index.html?setup=10,9,2;20,9,-2'), 'the link holds the setup', JSON.stringify(link));
  // A bad file: a message, and the program goes on.
  await page.setInputFiles('#setup-file', { name: 'bad.fieldlines', mimeType: 'text/plain',
                                            buffer: Buffer.from('fieldlines-setup 1\ncharge 10 9 7\n') });
  await page.waitForFunction(() => document.getElementById('notice').textContent !== '' &&
                                   !document.getElementById('notice').textContent.includes('setup='));
  const refused = await page.locator('#notice').textContent();
  check(refused.includes('bad.fieldlines:2'), 'a bad setup file is refused, naming its line', JSON.stringify(refused));
  // A good file opens in place (see openInPlace), and the address takes its setup.
  await page.setInputFiles('#setup-file', { name: 'quadrupole.fieldlines', mimeType: 'text/plain',
                                            buffer: Buffer.from(quadrupole) });
  await page.waitForFunction(() => location.search.includes('setup=10,5,1'));
  check(page.url().endsWith('index.html?setup=10,5,1;20,5,-1;10,13,-1;20,13,1'), 'a setup file opens as its address', page.url());
  check(errors.length === 0, 'no console error with setups', errors.join(' | '));
  await page.close();

  ({ page, errors } = await open(context, base + 'index.html?setup=10,9,2;10,9,-2'));
  await page.waitForSelector('#message.shown');
  const text = await page.locator('#message').textContent();
  check(text.includes('charge 2'), 'a bad setup in the address gets a message on the page', JSON.stringify(text));
  await page.close();
}

const quadrupole = 'fieldlines-setup 1\ncharge 10 5 1\ncharge 20 5 -1\ncharge 10 13 -1\ncharge 20 13 1\n';

// A setup file opened in place: from the title screen, the password prompt and a
// drawing mode the program starts again at the editor with the file's charges,
// the page not reloaded, as the runner's open-setup does; the password is still
// asked for afterwards.
async function openInPlace(context, base) {
  const file = path.join(work, 'quadrupole.fieldlines');
  fs.writeFileSync(file, quadrupole);
  const password = '%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C';
  const menu = async (page, at, item) => {
    await page.mouse.move(...at(600, 330));
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
    await click(page, at, 300, 142 + 15 * (item - 1));
  };
  const menuLines = (item) => ['mouse 600 330 1', 'mouse 600 330 0', ...press(300, 142 + 15 * (item - 1), 1)];
  const cases = [
    { name: 'the title screen', address: '', lines: [], idle: [], before: async () => {} },
    { name: 'the password prompt', address: '?args=' + password, args: ['пароль'],
      lines: ['key enter', 'mouse 320 250 0', ...press(200, 180, 2), ...menuLines(2)], idle: ['mouse 300 157 0'],
      before: async (page, at) => {
        await page.keyboard.press('Enter');
        await click(page, at, 200, 180, 'right');
        await menu(page, at, 2);
      },
      // Field lines again: the password is asked for again.
      after: { what: 'the password is still asked for', lines: menuLines(2), act: async (page, at) => menu(page, at, 2) } },
    { name: 'field-line mode after its fan', address: '',
      lines: ['key enter', 'mouse 320 250 0', ...press(200, 162, 2), ...press(400, 162, 1), ...menuLines(2),
              'mouse 300 157 0'],
      idle: ['mouse 300 157 0'],
      before: async (page, at) => {
        await page.keyboard.press('Enter');
        await click(page, at, 200, 162, 'right');
        await click(page, at, 400, 162, 'left');
        await menu(page, at, 2);
      } },
  ];
  for (const c of cases) {
    const { page, errors, at } = await open(context, base + 'index.html' + c.address);
    await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
    await page.evaluate(() => { window.notReloaded = true; });
    await c.before(page, at);
    const lines = [...c.lines];
    await expectPicture(page, lines, `before a setup is opened from ${c.name}`, c.args);
    await page.setInputFiles('#setup-file', { name: 'quadrupole.fieldlines', mimeType: 'text/plain',
                                              buffer: Buffer.from(quadrupole) });
    // The page samples the resting pointer meanwhile; the script says so.
    lines.push(`open-setup ${file}`, ...c.idle);
    await expectPicture(page, lines, `a setup opened from ${c.name} restarts at the editor with its charges`, c.args);
    const notice = await page.locator('#notice').textContent();
    const navigated = !(await page.evaluate(() => window.notReloaded === true));
    check(!navigated && notice.includes('quadrupole.fieldlines') && page.url().includes('setup=10,5,1;20,5,-1') &&
          page.url().includes(c.address.replace('?', '')),
          `the setup from ${c.name} opens in place, its address kept and the setup in it`,
          `navigated ${navigated}, notice ${JSON.stringify(notice)}, address ${page.url()}`);
    if (c.after) {
      await c.after.act(page, at);
      lines.push(...c.after.lines);
      await expectPicture(page, lines, `after the setup opened from ${c.name}, ${c.after.what}`, c.args);
    }
    check(errors.length === 0, `no console error opening from ${c.name}`, errors.join(' | '));
    await page.close();
  }
}

// The heaviest fan: 30 charges of +4; its time from the menu pick to the picture.
async function heaviestFan(context, base) {
  const { page, at } = await open(context, base + 'index.html');
  await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
  await page.keyboard.press('Enter');
  const lines = ['key enter', 'mouse 320 250 0'];
  for (let row = 2; row <= 18; row += 4) {
    for (let column = 3; column <= 28; column += 5) {
      for (let k = 0; k < 4; ++k) {
        await page.mouse.move(...at(20 * column, 18 * row));
        await page.mouse.down({ button: 'right' });
        await page.mouse.up({ button: 'right' });
        lines.push(...press(20 * column, 18 * row, 2));
      }
    }
  }
  await expectPicture(page, lines, 'thirty charges of +4 placed');
  await page.mouse.move(...at(600, 330));
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(...at(300, 157));
  await page.mouse.down();
  await page.waitForTimeout(300);
  const releasedAt = await page.evaluate(() => performance.now());
  await page.mouse.up();
  lines.push('mouse 600 330 1', 'mouse 600 330 0', 'mouse 300 157 1', 'mouse 300 157 0', 'mouse 300 157 0');
  await expectPicture(page, lines, 'the heaviest fan is drawn exactly', [], 60000);
  // The picked item shows for the menu's pause of 150 ms (the page paints it as the
  // pause begins); then the mode clears the screen, redraws the charges and the fan.
  const times = await page.evaluate((after) => Module.presentTimes.filter((t) => t > after), releasedAt);
  const drawn = times[times.length - 1] - times[0] - 150;
  console.log(`     heaviest fan: ${drawn.toFixed(0)} ms from the menu's pause to the picture ` +
              `(${(times[times.length - 1] - releasedAt).toFixed(0)} ms from the release)`);
  await page.close();
}

main().then(() => {
  fs.rmSync(work, { recursive: true, force: true });
  console.log(failures === 0 ? 'the browser checks pass' : `${failures} browser checks fail`);
  process.exit(failures === 0 ? 0 : 1);
}, (error) => {
  console.error(error);
  process.exit(1);
});
