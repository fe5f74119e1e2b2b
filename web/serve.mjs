// Serves the site on 127.0.0.1 only: `node serve.mjs DIR PORT` prints the address and serves
// until stopped (port 0 takes a free one); tests import startServer and use a free port.
// It serves files and nothing else: GET and HEAD of the named files of the folder, no listing,
// no name outside the folder, and no request it cannot read stops it.
import { createServer } from 'node:http';
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// The characters a path segment may hold as it comes in a request (RFC 3986's pchar).
const kSegment = /^(?:[A-Za-z0-9\-._~!$&'()*+,;=:@]|%[0-9A-Fa-f]{2})*$/;

// The path of a request target, origin-form ("/a/b?q") or absolute-form ("http://host/a/b"),
// as it came, without its query; null for a target that is neither.
export function targetPath(target) {
  if (target.startsWith('/')) return target.replace(/\?.*$/s, '');
  const absolute = /^http:\/\/[^/?#]*(.*)$/is.exec(target);
  if (!absolute || !URL.canParse(target)) return null;
  return absolute[1].startsWith('/') ? targetPath(absolute[1]) : '/';
}

// The name within the site folder that a path asks for, or the status that answers it: 400 for
// a path no browser sends (a character a URL cannot hold, a dot segment, an encoded slash or
// control byte), 404 for a name that is not one of the site's kinds of file.
export function siteName(path, types = kTypes) {
  const names = [];
  for (const segment of (path === '/' ? '/index.html' : path).slice(1).split('/')) {
    if (!kSegment.test(segment)) return 400;
    let name;
    try {
      name = decodeURIComponent(segment);
    } catch {
      return 400;  // not UTF-8
    }
    if (name === '.' || name === '..' || /[\x00-\x1f\x7f/\\]/.test(name)) return 400;
    names.push(name);
  }
  // An empty segment names no file, and hidden files are not the site's.
  if (names.some((name) => name === '' || name.startsWith('.'))) return 404;
  const name = names.join('/');
  return Object.hasOwn(types, extname(name)) ? name : 404;
}

// The contents of a regular file inside root (a real path), or null. A link may lead only to
// another file inside root; a FIFO opens without waiting for a writer and is refused.
async function readSiteFile(root, name) {
  let real;
  try {
    real = await realpath(join(root, name));
  } catch {
    return null;
  }
  if (!real.startsWith(root + sep)) return null;
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
    if (!(await handle.stat()).isFile()) return null;
    return await handle.readFile();
  } catch {
    return null;
  } finally {
    await handle?.close();
  }
}

// The request's body, if any, is never read: a connection that carries one closes after the
// answer rather than reading what is left of it.
function answer(request, response, status, headers = {}, body = null) {
  const hasBody = (request.headers['content-length'] ?? '0') !== '0' ||
                  request.headers['transfer-encoding'] !== undefined;
  response.writeHead(status, {
    ...headers,
    'Content-Length': body ? body.length : 0,
    ...(hasBody ? { Connection: 'close' } : {}),
  });
  response.end(body ?? undefined);
}

async function serveRequest(root, types, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    answer(request, response, 405, { Allow: 'GET, HEAD' });
    return;
  }
  const path = targetPath(request.url);
  const name = path === null ? 400 : siteName(path, types);
  if (typeof name === 'number') {
    answer(request, response, name);
    return;
  }
  const body = await readSiteFile(root, name);
  if (!body) {
    answer(request, response, 404);
    return;
  }
  answer(request, response, 200, {
    'Content-Type': types[extname(name)],
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  }, body);
}

// `types` maps the extensions served to their content types; any other name is not found.
export async function startServer(dir, port = 0, types = kTypes) {
  const root = await realpath(dir);
  const handle = (request, response) => {
    serveRequest(root, types, request, response).catch(() => {
      if (!response.headersSent) answer(request, response, 500);
      else response.destroy();
    });
  };
  const server = createServer(handle);
  // A request that waits for "100 Continue" is answered at once, as any other; its body is
  // never wanted.
  server.on('checkContinue', handle);
  // CONNECT would otherwise get no answer at all, just a closed connection.
  server.on('connect', (request, socket) => {
    socket.on('error', () => {});
    socket.end('HTTP/1.1 405 Method Not Allowed\r\nAllow: GET, HEAD\r\n' +
               'Content-Length: 0\r\nConnection: close\r\n\r\n');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      const { port: bound } = server.address();
      resolve({ server, url: `http://127.0.0.1:${bound}/` });
    });
  });
}

// A folder name as a terminal may show it: control characters become \xNN.
function shown(text) {
  return text.replace(/[\x00-\x1f\x7f-\x9f]/g,
                      (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
}

// Why the server could not start, in one line.
function startError(error, dir, port) {
  switch (error.code) {
    case 'EADDRINUSE': return `port ${port} on 127.0.0.1 is in use`;
    case 'EACCES': return `no permission to listen on port ${port}`;
    case 'ENOENT': return `the site folder '${shown(dir)}' does not exist`;
    default: return `cannot serve '${shown(dir)}' on port ${port}: ${shown(error.message)}`;
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (dir === undefined || !/^\d{1,5}$/.test(port ?? '') || Number(port) > 65535) {
    console.error('serve.mjs: usage: node serve.mjs DIR PORT (PORT 0 to 65535, 0 for a free one)');
    process.exit(2);
  }
  try {
    const { url } = await startServer(dir, Number(port));
    console.log(`Serving ${shown(dir)} at ${url}`);
  } catch (error) {
    console.error(`serve.mjs: ${startError(error, dir, port)}`);
    process.exit(1);
  }
}
