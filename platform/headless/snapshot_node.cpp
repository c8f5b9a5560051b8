// SPDX-License-Identifier: MIT
// The wasm runner's snapshots: WebAssembly has no libpng here, so the same 8-bit
// palette PNG is put together by node (its zlib compresses the rows).
#include <emscripten.h>

#include <cstdio>

#include "platform/headless/snapshot.h"
#include "platform/screen.h"

namespace {

// Writes width x height colour indices with the 16-colour palette to path (a temp
// file renamed into place); 1 when written.
EM_JS(int, WriteIndexedPng, (const char* path, const uint8_t* pixels, int width, int height,
                             const uint32_t* palette), {
  const fs = require('fs');
  const zlib = require('zlib');
  const crcTable = new Int32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c;
  }
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    let c = -1;
    for (let i = 4; i < 8 + data.length; ++i) c = crcTable[(c ^ out[i]) & 255] ^ (c >>> 8);
    out.writeInt32BE(c ^ -1, 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bit depth
  header[9] = 3;  // palette colours
  const colours = Buffer.alloc(48);
  for (let i = 0; i < 16; ++i) {
    const rgb = HEAPU32[(palette >> 2) + i];
    colours[3 * i] = (rgb >> 16) & 255;
    colours[3 * i + 1] = (rgb >> 8) & 255;
    colours[3 * i + 2] = rgb & 255;
  }
  const rows = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (width + 1)] = 0;  // no filter
    for (let x = 0; x < width; ++x) rows[y * (width + 1) + 1 + x] = HEAPU8[pixels + y * width + x];
  }
  const png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                             chunk('PLTE', colours), chunk('IDAT', zlib.deflateSync(rows)),
                             chunk('IEND', Buffer.alloc(0))]);
  const target = UTF8ToString(path);
  const temp = target + '.tmp' + process.pid;
  try {
    fs.writeFileSync(temp, png);
    fs.renameSync(temp, target);
    return 1;
  } catch (e) {
    try { fs.unlinkSync(temp); } catch (ignored) {}
    return 0;
  }
});

}  // namespace

bool HeadlessWriteSnapshot(const std::string& path) {
  if (WriteIndexedPng(path.c_str(), &Screen[0][0], ScreenWidth, ScreenHeight, Palette)) return true;
  std::fprintf(stderr, "fieldlines-replay: cannot write snapshot '%s'\n", path.c_str());
  return false;
}
