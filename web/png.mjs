// Reads the PNG files the native program writes, for comparing pictures: 8-bit RGB and RGBA,
// and palette pictures of 1, 2, 4 or 8 bits a pixel, without interlacing.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows' bytes with the filters undone: `stride` bytes a row, `unit` bytes a pixel (at
// least one) for the filters' left neighbour.
function unfilter(raw, height, stride, unit) {
  const bytes = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= unit ? bytes[y * stride + x - unit] : 0;
      const up = y > 0 ? bytes[(y - 1) * stride + x] : 0;
      const corner = x >= unit && y > 0 ? bytes[(y - 1) * stride + x - unit] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
      bytes[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return bytes;
}

// Returns { width, height, rgb } with 3 bytes a pixel, rows top to bottom.
export function readPng(path) {
  const file = readFileSync(path);
  let at = 8;
  let width = 0, height = 0, depth = 0, colour = 0;
  let palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      let interlace;
      [depth, colour, , , interlace] = body.subarray(8, 13);
      const truecolour = depth === 8 && (colour === 2 || colour === 6);
      const indexed = colour === 3 && [1, 2, 4, 8].includes(depth);
      if (!(truecolour || indexed) || interlace !== 0) {
        throw new Error(`${path}: only 8-bit RGB, RGBA or palette PNG files without interlacing`);
      }
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const rgb = Buffer.alloc(width * height * 3);
  if (colour === 3) {
    if (!palette) throw new Error(`${path}: a palette picture without its palette`);
    const stride = Math.ceil((width * depth) / 8);
    const bytes = unfilter(raw, height, stride, 1);
    const perByte = 8 / depth, mask = (1 << depth) - 1;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const byte = bytes[y * stride + Math.floor(x / perByte)];
        const index = (byte >> (8 - depth * (1 + (x % perByte)))) & mask;
        palette.copy(rgb, (y * width + x) * 3, index * 3, index * 3 + 3);
      }
    }
    return { width, height, rgb };
  }
  const channels = colour === 2 ? 3 : 4;
  const pixels = unfilter(raw, height, width * channels, channels);
  if (channels === 3) return { width, height, rgb: pixels };
  for (let i = 0; i < width * height; ++i) pixels.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return { width, height, rgb };
}
