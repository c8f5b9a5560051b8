// SPDX-License-Identifier: MIT
// The wasm runner (fieldlines-replay built to WebAssembly, run by node) against the
// native one: the same sessions give the same draw log, byte for byte, the same exit
// code and the same text, so the browser's arithmetic draws what the native build
// draws.
//
//   node tests/web/wasm_runner_test.js NATIVE_REPLAY WASM_REPLAY.js
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [nativeReplay, wasmReplay] = process.argv.slice(2);
if (!nativeReplay || !wasmReplay) {
  console.error('usage: node wasm_runner_test.js NATIVE_REPLAY WASM_REPLAY.js');
  process.exit(2);
}
const source = path.resolve(__dirname, '..', '..');
const scenario = (name) => path.join(source, 'tests', 'web', 'scenarios', name);
const example = (name) => path.join(source, 'tests', 'scripts', name);

// The golden-hash pictures as sessions (their fans and clicks), and the examples.
const cases = [
  { name: 'the fan of a mixed arrangement', script: scenario('mixed_fan.txt') },
  { name: 'the heaviest fan', script: scenario('heaviest_fan.txt') },
  { name: 'field lines through clicked points', script: scenario('field_line_clicks.txt') },
  { name: 'equipotential lines through clicked points', script: scenario('equipotential_clicks.txt') },
  { name: 'example: editor', script: example('editor.txt') },
  { name: 'example: picture', script: example('picture.txt') },
  { name: 'example: leave', script: example('leave.txt') },
  { name: 'example: password', script: example('password.txt'), args: ['--', 'abc'] },
  { name: 'a wrong option is refused', script: example('editor.txt'), extra: ['--no-such-option'] },
  { name: 'a bad script line names its line', text: 'key enter\nmouse 700 10 0\n' },
];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'fieldlines-wasm-'));
let failures = 0;
for (const c of cases) {
  let script = c.script;
  if (c.text !== undefined) {
    script = path.join(work, 'inline.txt');
    fs.writeFileSync(script, c.text);
  }
  const run = (kind) => {
    const log = path.join(work, kind + '.log');
    fs.rmSync(log, { force: true });
    const options = [...(c.extra || []), '--script', script, '--log', log, ...(c.args || [])];
    const command = kind === 'native' ? nativeReplay : process.execPath;
    const argv = kind === 'native' ? options : [wasmReplay, ...options];
    const result = spawnSync(command, argv, { encoding: 'latin1', maxBuffer: 1 << 26 });
    if (result.error) throw result.error;
    return {
      status: result.status,
      stdout: result.stdout,
      stderr: result.stderr.replace(/^[^:]*fieldlines-replay[^:]*:/gm, 'fieldlines-replay:'),
      log: fs.existsSync(log) ? fs.readFileSync(log, 'latin1') : null,
    };
  };
  const started = Date.now();
  const native = run('native');
  const wasm = run('wasm');
  const problems = [];
  if (native.status !== wasm.status) problems.push(`exit ${wasm.status}, native ${native.status}`);
  if (native.stdout !== wasm.stdout) problems.push('a different text screen');
  if (native.stderr !== wasm.stderr) problems.push(`stderr ${JSON.stringify(wasm.stderr)}, native ${JSON.stringify(native.stderr)}`);
  if (native.log !== wasm.log) {
    const a = (native.log || '').split('\n'), b = (wasm.log || '').split('\n');
    let i = 0;
    while (i < a.length && a[i] === b[i]) ++i;
    problems.push(`the logs part at line ${i + 1}: native ${JSON.stringify(a[i])}, wasm ${JSON.stringify(b[i])}`);
  }
  const lines = native.log ? native.log.split('\n').length - 1 : 0;
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  if (problems.length === 0) {
    console.log(`ok   ${c.name} (${lines} log lines, exit ${native.status}, ${seconds} s)`);
  } else {
    ++failures;
    console.log(`FAIL ${c.name}: ${problems.join('; ')}`);
  }
}
fs.rmSync(work, { recursive: true, force: true });
console.log(failures === 0 ? `all ${cases.length} sessions agree` : `${failures} of ${cases.length} sessions differ`);
process.exit(failures === 0 ? 0 : 1);
