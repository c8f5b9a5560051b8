// SPDX-License-Identifier: MIT
// The heaviest fan (30 charges of +4) in the browser page against the native runner
// on one core, measured in one run. In headless Chromium (playwright-core) each round
// loads the page, places the charges and draws the fan twice: the first fan of the
// page, then again after the editor (the engine has optimised the tracer by then).
// A fan's time runs from the end of the menu's pause to the picture: clearing, the
// charges and the fan. The native figure is the runner's whole-process time with the
// fan minus without it, pinned to one core.
//
// --browser-cpus pins Chromium's processes to those cores (taskset), away from the
// native runner's.
//
//   node bench/web_fan_timing.js SITE_DIR NATIVE_REPLAY [--rounds N] [--cpu C] [--browser-cpus LIST]
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  const value = argv[i + 1];
  argv.splice(i, 2);
  return value;
};
const rounds = Number(option('--rounds', '5'));
const cpu = option('--cpu', '3');
const browserCpus = option('--browser-cpus', null);
const [siteDir, nativeReplay] = argv;
if (!siteDir || !nativeReplay || !(rounds > 0)) {
  console.error('usage: node bench/web_fan_timing.js SITE_DIR NATIVE_REPLAY [--rounds N] [--cpu C] [--browser-cpus LIST]');
  process.exit(2);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values) => `${Math.min(...values).toFixed(1)} .. ${Math.max(...values).toFixed(1)}`;

// The charges of the fan: columns 3, 8, ..., 28 and rows 2, 6, ..., 18, four right
// presses each (screen pixels 20 column, 18 row).
const places = [];
for (let row = 2; row <= 18; row += 4) {
  for (let column = 3; column <= 28; column += 5) places.push([20 * column, 18 * row]);
}

// ---- Native: the runner with the fan against the same session without it ---------

function nativeFanMs(runs) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fieldlines-fan-'));
  const lines = ['key enter', 'mouse 320 250 0'];
  for (const [x, y] of places) for (let k = 0; k < 4; ++k) lines.push(`mouse ${x} ${y} 2`, `mouse ${x} ${y} 0`);
  const without = path.join(work, 'without.txt'), withFan = path.join(work, 'with.txt');
  fs.writeFileSync(without, lines.join('\n') + '\n');
  lines.push('mouse 600 330 1', 'mouse 300 157 1', 'mouse 300 157 0', 'mouse 300 157 0');
  fs.writeFileSync(withFan, lines.join('\n') + '\n');
  const time = (script) => {
    const started = process.hrtime.bigint();
    const result = spawnSync('taskset', ['-c', cpu, nativeReplay, '--script', script]);
    if (result.status !== 3) throw new Error(`native runner: exit ${result.status}: ${result.stderr}`);
    return Number(process.hrtime.bigint() - started) / 1e6;
  };
  const withTimes = [], withoutTimes = [];
  for (let i = 0; i < runs; ++i) {
    withTimes.push(time(withFan));
    withoutTimes.push(time(without));
  }
  fs.rmSync(work, { recursive: true, force: true });
  return median(withTimes) - median(withoutTimes);
}

// ---- Chromium ---------------------------------------------------------------------

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml' };
const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://localhost');
  const file = path.join(siteDir, url.pathname === '/' ? 'index.html' : path.normalize(url.pathname));
  fs.readFile(file, (error, data) => {
    response.writeHead(error ? 404 : 200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(error ? undefined : data);
  });
});

// Picks a menu item (the menu button held, the item pressed and released after the
// menu's pause); for field lines gives the fan's time.
async function pick(page, at, y, fan) {
  await page.mouse.move(...at(600, 330));
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(...at(300, y));
  await page.mouse.down();
  await page.waitForTimeout(300);
  const releasedAt = await page.evaluate(() => performance.now());
  await page.mouse.up();
  // The hint under the canvas leaves the drawing text when the mode waits for clicks.
  const hint = fan ? 'Щелчок рисует силовую' : 'Щелчок';
  await page.waitForFunction((h) => document.getElementById('hint').textContent.startsWith(h), hint,
                             { timeout: 60000 });
  await page.waitForTimeout(200);
  if (!fan) return 0;
  // The picked item shows for the menu's pause of 150 ms (painted as the pause begins).
  const times = await page.evaluate((after) => Module.presentTimes.filter((t) => t > after), releasedAt);
  return times[times.length - 1] - times[0] - 150;
}

async function main() {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let executable = process.env.CHROMIUM ||
    spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).stdout.trim();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fieldlines-browser-'));
  if (browserCpus) {
    const wrapper = path.join(work, 'chromium');
    fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${browserCpus} ${executable} "$@"\n`, { mode: 0o755 });
    executable = wrapper;
  }
  const browser = await chromium.launch({ executablePath: executable, args });
  const first = [], again = [], native = [];
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 820 } });
    for (let round = 0; round < rounds; ++round) {
      const page = await context.newPage();
      await page.goto(base + 'index.html');
      await page.waitForFunction(() => window.Module && Module.presents > 0, null, { timeout: 10000 });
      const box = await page.locator('#screen').boundingBox();
      const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350];
      await page.keyboard.press('Enter');
      for (const [x, y] of places) {
        for (let k = 0; k < 4; ++k) {
          await page.mouse.move(...at(x, y));
          await page.mouse.down({ button: 'right' });
          await page.mouse.up({ button: 'right' });
        }
      }
      await page.waitForTimeout(300);
      first.push(await pick(page, at, 157, true));
      await pick(page, at, 142, false);  // the editor, then the fan again
      again.push(await pick(page, at, 157, true));
      await page.close();
      native.push(nativeFanMs(5));
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const n = median(native);
  console.log(`native runner, one core (cpu ${cpu}): ${n.toFixed(1)} ms (median of ${native.length} medians; ${spread(native)})`);
  if (browserCpus) console.log(`Chromium pinned to cpus ${browserCpus}`);
  for (const [name, times] of [['first fan of the page', first], ['fan again', again]]) {
    const m = median(times);
    console.log(`Chromium, ${name}: ${m.toFixed(1)} ms (median of ${times.length}; ${spread(times)}), ` +
                `${(m / n).toFixed(2)}x native`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
