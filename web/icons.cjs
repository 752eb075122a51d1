// The game's home-screen icons, drawn here: a red tractor on a ploughed field under a yellow
// sun, as PNG files. icon(size, maskable) gives one PNG's bytes; a maskable icon fills its whole
// square and keeps the picture inside the middle 80%, which every launcher's mask leaves shown.
"use strict";
const zlib = require("zlib");

const sky = [0x9c, 0xd4, 0xf0];
const skyLow = [0xe8, 0xf2, 0xd8];
const field = [0x8a, 0x5a, 0x2b];
const furrow = [0x5e, 0x3a, 0x18];
const sun = [0xff, 0xd9, 0x5a];
const red = [0xd8, 0x3a, 0x2a];
const darkRed = [0x9e, 0x22, 0x18];
const tyre = [0x26, 0x22, 0x1e];
const hub = [0xff, 0xd9, 0x5a];
const glass = [0xcf, 0xe9, 0xf5];

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);
const inBox = (x, y, x0, y0, x1, y1) => x >= x0 && x <= x1 && y >= y0 && y <= y1;

// The picture's colour at (x, y) of the unit square, y down; the sky and the field go on past it.
function paint(x, y) {
  const horizon = 0.52;
  let c;
  if (y < horizon) {
    c = mix(sky, skyLow, Math.max(0, y / horizon));
    if (Math.hypot(x - 0.76, y - 0.2) < 0.11) c = sun;
  } else {
    // Furrows run to a point on the horizon, so the field reads as ploughed ground.
    const across = (x - 0.5) / (y - horizon + 0.04);
    c = Math.floor(across * 3 + 100) % 2 === 0 ? field : furrow;
  }
  // The tractor, facing right: bonnet, cab, exhaust, the big rear wheel and the small front one.
  const rear = Math.hypot(x - 0.36, y - 0.7);
  const front = Math.hypot(x - 0.7, y - 0.76);
  if (inBox(x, y, 0.3, 0.5, 0.8, 0.7)) c = red;
  if (inBox(x, y, 0.24, 0.28, 0.5, 0.56)) c = darkRed;
  if (inBox(x, y, 0.28, 0.32, 0.46, 0.46)) c = glass;
  if (inBox(x, y, 0.63, 0.36, 0.67, 0.5)) c = tyre;
  if (rear < 0.19) c = rear < 0.07 ? hub : tyre;
  if (front < 0.1) c = front < 0.04 ? hub : tyre;
  return c;
}

// Whether (x, y) of the unit square lies inside a square with rounded corners of radius r.
function insideRounded(x, y, r) {
  const dx = Math.max(r - x, 0, x - (1 - r));
  const dy = Math.max(r - y, 0, y - (1 - r));
  return dx * dx + dy * dy <= r * r;
}

function png(size, rgba) {
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y += 1) {
    rows[y * (size * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "ascii");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; // bits a channel
  ihdr[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/// One icon `size` pixels square, as PNG bytes; four samples a pixel smooth its edges.
function icon(size, maskable) {
  const rgba = Buffer.alloc(size * size * 4);
  const grid = 4;
  // A maskable icon's picture sits in its middle 80%, its sky and field running on to the edges.
  const zoom = maskable ? 0.8 : 1;
  for (let py = 0; py < size; py += 1) {
    for (let px = 0; px < size; px += 1) {
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let s = 0; s < grid * grid; s += 1) {
        const ux = (px + ((s % grid) + 0.5) / grid) / size;
        const uy = (py + (Math.floor(s / grid) + 0.5) / grid) / size;
        if (!maskable && !insideRounded(ux, uy, 0.18)) continue;
        const x = (ux - 0.5) / zoom + 0.5;
        const y = (uy - 0.5) / zoom + 0.5;
        const c = paint(x, y);
        r += c[0];
        g += c[1];
        b += c[2];
        a += 1;
      }
      const i = (py * size + px) * 4;
      if (a > 0) {
        rgba[i] = Math.round(r / a);
        rgba[i + 1] = Math.round(g / a);
        rgba[i + 2] = Math.round(b / a);
      }
      rgba[i + 3] = Math.round((a / (grid * grid)) * 255);
    }
  }
  return png(size, rgba);
}

module.exports = { icon };
