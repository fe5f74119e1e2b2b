// The player's switch in WebAssembly: the whole autoplay demonstration stepped a frame at a time
// on the player, built as the page is and with Asyncify's checks, ends as the straight run
// does (the same exit code, emulated time and final screen) at several machine speeds.
// KX_STRAIGHT and KX_STEPPED name the two builds of the autoplay program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
const kTimeout = 120_000;

// The lines that say where a run ended, without its timing.
async function ending(program, args) {
  const { stdout } = await run(process.execPath, [program, ...args], { timeout: kTimeout });
  const lines = stdout.split('\n');
  const pick = (name) => {
    const line = lines.find((l) => l.startsWith(name));
    assert.ok(line, `no '${name}' in the output of ${program}:\n${stdout}`);
    return line;
  };
  return [pick('exit code'), pick('emulated time'), pick('final screen')];
}

const speeds = [
  ['at', 'the AT\'s speed'],
  ['max', 'no cost for screen work, many frames in a routine\'s call'],
  ['xt', 'the slowest machine, a frame inside nearly every call'],
];

for (const [speed, what] of speeds) {
  test(`autoplay at ${speed} (${what}) ends the same stepped on the player`, { timeout: 2 * kTimeout }, async () => {
    const [straight, stepped] = await Promise.all([
      ending(process.env.KX_STRAIGHT, [speed]),
      ending(process.env.KX_STEPPED, [speed, 'stepped']),
    ]);
    assert.deepEqual(stepped, straight);
    assert.equal(straight[0], 'exit code       0');
  });
}
