// The site's server as `scripts/web --serve` runs it: the real program on a free port of
// 127.0.0.1, sent raw requests. Whatever comes in, it answers in one response and goes on
// serving; it gives out only the site's own files.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { createConnection, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const kServe = fileURLToPath(new URL('./serve.mjs', import.meta.url));
const kTimeout = 10_000;

let dir;
let site;
let server;
let port;

// The program started with the arguments; resolves once it has ended, with its exit code and
// what it wrote to stderr.
function runServe(args) {
  const child = spawn(process.execPath, [kServe, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.setEncoding('utf8').on('data', (text) => { stderr += text; });
  const timer = setTimeout(() => child.kill('SIGKILL'), kTimeout);
  return once(child, 'exit').then(([code]) => {
    clearTimeout(timer);
    return { code, stderr };
  });
}

// The program serving folder on a free port, once it has said where.
async function startServe(folder) {
  const child = spawn(process.execPath, [kServe, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const timer = setTimeout(() => child.kill('SIGKILL'), kTimeout);
  const [line] = await once(createInterface({ input: child.stdout }), 'line');
  clearTimeout(timer);
  const match = /at http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(line);
  assert.ok(match, `the server said '${line}'`);
  return { child, port: Number(match[1]) };
}

// Sends raw bytes and resolves with the answer once the server has closed the connection:
// the status, the headers (by lower-case name) and the body.
function rawRequest(bytes) {
  return new Promise((resolve, reject) => {
    const socket = createConnection({ host: '127.0.0.1', port });
    const chunks = [];
    socket.setTimeout(kTimeout, () => {
      socket.destroy();
      reject(new Error(`no answer to ${JSON.stringify(String(bytes).slice(0, 80))}`));
    });
    socket.on('data', (chunk) => chunks.push(chunk));
    // The server may close while the rest of a body is on its way.
    socket.on('error', () => {});
    socket.on('close', () => {
      const answer = Buffer.concat(chunks);
      const end = answer.indexOf('\r\n\r\n');
      if (end < 0) return reject(new Error(`no whole answer: '${answer}'`));
      const [statusLine, ...lines] = answer.subarray(0, end).toString('latin1').split('\r\n');
      const headers = {};
      for (const line of lines) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: Number(statusLine.split(' ')[1]), headers, body: answer.subarray(end + 4) });
    });
    socket.write(bytes);
  });
}

function request(line, extra = '') {
  return rawRequest(`${line}\r\nHost: 127.0.0.1\r\nConnection: close\r\n${extra}\r\n`);
}

async function assertStillServes() {
  const { status } = await request('GET / HTTP/1.1');
  assert.equal(status, 200);
  assert.equal(server.exitCode, null, 'the server has ended');
}

before(async () => {
  dir = await mkdtemp(join(tmpdir(), 'kx-serve-'));
  site = join(dir, 'site');
  await mkdir(join(site, 'sub'), { recursive: true });
  await mkdir(join(site, 'folder.html'));
  await writeFile(join(site, 'index.html'), '<!doctype html><title>site</title>');
  await writeFile(join(site, 'app.js'), 'console.log(1);');
  await writeFile(join(site, 'code.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  await writeFile(join(site, 'sub', 'a.js'), 'console.log(2);');
  await writeFile(join(site, '.hidden.js'), 'hidden');
  await writeFile(join(site, 'notes.txt'), 'not a kind of file served');
  await writeFile(join(dir, 'secret.html'), 'outside the site');
  await symlink(join(dir, 'secret.html'), join(site, 'out.html'));
  await symlink('app.js', join(site, 'inside.js'));
  execFileSync('mkfifo', [join(site, 'pipe.html')]);
  ({ child: server, port } = await startServe(site));
});

after(async () => {
  if (server && server.exitCode === null) {
    server.kill('SIGTERM');
    await once(server, 'exit');
  }
  if (dir) await rm(dir, { recursive: true, force: true });
});

test('the site\'s files come with their content types, HEAD with no body', async () => {
  const cases = [
    ['GET / HTTP/1.1', 'index.html', 'text/html; charset=utf-8'],
    ['GET /index.html HTTP/1.1', 'index.html', 'text/html; charset=utf-8'],
    ['GET /app.js?v=1&x=/../ HTTP/1.1', 'app.js', 'text/javascript; charset=utf-8'],
    ['GET /code.wasm HTTP/1.1', 'code.wasm', 'application/wasm'],
    ['GET /sub/a.js HTTP/1.1', 'sub/a.js', 'text/javascript; charset=utf-8'],
    ['GET /%61pp.js HTTP/1.1', 'app.js', 'text/javascript; charset=utf-8'],
    ['GET /inside.js HTTP/1.1', 'app.js', 'text/javascript; charset=utf-8'],
    ['GET http://127.0.0.1/app.js HTTP/1.1', 'app.js', 'text/javascript; charset=utf-8'],
    ['GET http://127.0.0.1?x HTTP/1.1', 'index.html', 'text/html; charset=utf-8'],
  ];
  for (const [line, name, type] of cases) {
    const expected = await readFile(join(site, name));
    const got = await request(line);
    assert.equal(got.status, 200, line);
    assert.equal(got.headers['content-type'], type, line);
    assert.equal(got.headers['x-content-type-options'], 'nosniff', line);
    assert.deepEqual(got.body, expected, line);
    const head = await request(line.replace('GET', 'HEAD'));
    assert.equal(head.status, 200, line);
    assert.equal(head.headers['content-length'], String(expected.length), line);
    assert.equal(head.body.length, 0, line);
  }
});

test('a target that is no URL, or a path out of the site, is a bad request', async () => {
  const targets = [
    '//[', 'http://[::1', 'http://a:99999/', 'http://', 'https://127.0.0.1/', 'index.html',
    '/../secret.html', '/sub/../../secret.html', '/%2e%2e/secret.html', '/%2E%2e/secret.html',
    '/sub/%2e/a.js', '/sub%2fa.js', '/sub%2Fa.js', '/sub%2f..%2f..%2fsecret.html',
    '/sub%5ca.js', '/app.js%00.html', '/%00', '/%0a.js', '/%ff.js', '/%zz.js', '/a%.js',
    '/a b.js', '/<x>.js', '/a"b.js', '/[', '/app.js#top', '/\x80.js',
  ];
  for (const target of targets) {
    const got = await request(`GET ${target} HTTP/1.1`);
    assert.equal(got.status, 400, target);
    assert.equal(got.body.length, 0, target);
  }
  await assertStillServes();
});

test('anything but a served file is not found, and no folder is listed', async () => {
  const targets = [
    '/out.html', '/folder.html', '/sub/', '/sub', '/.hidden.js', '/pipe.html', '/missing.js',
    '/notes.txt', '//index.html', '/sub//a.js', '/index.html/', '/app.js/x.js', '/constructor',
    '/a.__proto__',
  ];
  for (const target of targets) {
    const got = await request(`GET ${target} HTTP/1.1`);
    assert.equal(got.status, 404, target);
    assert.equal(got.body.length, 0, target);
  }
  await assertStillServes();
});

test('other methods are not allowed, and a body sent is not read', async () => {
  for (const method of ['OPTIONS', 'DELETE', 'TRACE', 'PUT', 'POST', 'PATCH', 'CONNECT']) {
    const target = method === 'OPTIONS' ? '*' : method === 'CONNECT' ? '127.0.0.1:80' : '/';
    const got = await request(`${method} ${target} HTTP/1.1`);
    assert.equal(got.status, 405, method);
    assert.equal(got.headers.allow, 'GET, HEAD', method);
    assert.equal(got.body.length, 0, method);
  }
  // 10 MB announced and only a little sent: the answer comes (and the connection closes)
  // without waiting for the rest.
  const big = 'Content-Length: 10485760\r\nContent-Type: application/octet-stream\r\n';
  const post = await rawRequest(
    `POST /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n${big}\r\n${'x'.repeat(4096)}`);
  assert.equal(post.status, 405);
  // Asked to say when to send the body, it says no at once.
  const expect = await rawRequest(
    `POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n${big}\r\n`);
  assert.equal(expect.status, 405);
  assert.ok(!expect.body.includes('100 Continue'));
  // A GET that carries a body is answered, and that connection closes too.
  const get = await rawRequest(`GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n${big}\r\nxx`);
  assert.equal(get.status, 200);
  assert.equal(get.headers.connection, 'close');
  await assertStillServes();
});

test('requests HTTP itself cannot read are refused and the server goes on', async () => {
  const requests = [
    'GET /a\x00b HTTP/1.1\r\n\r\n', 'GET /a\x1bb HTTP/1.1\r\n\r\n', 'HELLO\r\n\r\n',
    'GET / HTTP/9.9\r\n\r\n', 'GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n',
    'GET / HTTP/1.1\r\nX: ' + 'a'.repeat(100_000) + '\r\n\r\n',
  ];
  for (const bytes of requests) {
    const got = await rawRequest(bytes);
    assert.ok(got.status >= 400 && got.status < 500, `${JSON.stringify(bytes.slice(0, 40))}: ${got.status}`);
  }
  await assertStillServes();
});

test('a port in use, a missing folder or bad arguments end it with one line', async () => {
  const taken = createServer();
  taken.listen(0, '127.0.0.1');
  await once(taken, 'listening');
  const busy = String(taken.address().port);
  try {
    const cases = [
      [[site, busy], 1, `serve.mjs: port ${busy} on 127.0.0.1 is in use`],
      [[join(dir, 'none'), '0'], 1, `serve.mjs: the site folder '${join(dir, 'none')}' does not exist`],
      [[join(dir, 'x\x1b[31m'), '0'], 1, `serve.mjs: the site folder '${join(dir, 'x\\x1b[31m')}' does not exist`],
      [[], 2, 'serve.mjs: usage: node serve.mjs DIR PORT (PORT 0 to 65535, 0 for a free one)'],
      [[site, 'http'], 2, 'serve.mjs: usage: node serve.mjs DIR PORT (PORT 0 to 65535, 0 for a free one)'],
      [[site, '65536'], 2, 'serve.mjs: usage: node serve.mjs DIR PORT (PORT 0 to 65535, 0 for a free one)'],
    ];
    for (const [args, code, line] of cases) {
      const got = await runServe(args);
      assert.equal(got.code, code, args.join(' '));
      assert.equal(got.stderr, line + '\n', args.join(' '));
    }
  } finally {
    taken.close();
  }
});
