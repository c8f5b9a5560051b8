// SPDX-License-Identifier: MIT
// PNG pictures of the screen, written and read with libpng.
#include "platform/png_snapshot.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "platform/png_read.h"
#include "platform/screen.h"
#include "platform/whole_file.h"

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The string needs no flushing, but with a null function libpng would use its default, which takes
// the io pointer for a FILE.
void NoFlush(png_structp) {}

// Encodes a picture of width x height: 8-bit indices into the palette (palette
// true) or 8-bit RGB; row(y, bytes) fills row y.
template <typename Row>
bool EncodePng(int width, int height, bool palette, Row row, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Built before setjmp, so that a libpng error jumps back to a point where it exists and is freed
  // on return.
  std::vector<png_byte> bytes(static_cast<size_t>(width) * (palette ? 1 : 3));
  // Errors in the libpng calls below come back here; out may then hold part of a picture, which
  // the false result marks as unusable.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToString, NoFlush);
  png_set_IHDR(png, info, width, height, 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
      // Palette entries are 0xRRGGBB and the casts keep the low byte: 0xAA5500 gives 0xAA, 0x55
      // and 0x00.
      colours[i].red = static_cast<png_byte>(Palette[i] >> 16);
      colours[i].green = static_cast<png_byte>(Palette[i] >> 8);
      colours[i].blue = static_cast<png_byte>(Palette[i]);
    }
    png_set_PLTE(png, info, colours, 16);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    row(y, bytes.data());
    png_write_row(png, bytes.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The encoding is finished in memory and checked before any file is touched, so a failed one
// leaves a file at path as it was.
bool WriteEncoded(const std::string& path, bool ok, const std::string& bytes, bool overwrite, std::string& error) {
  if (!ok) {
    error = "cannot encode the picture";
    return false;
  }
  return WriteWholeFile(path, bytes, overwrite, error);
}

}  // namespace

bool WriteScreenPng(const std::string& path, bool overwrite, std::string& error) {
  std::string bytes;
  const bool ok = EncodePng(ScreenWidth, ScreenHeight, true, [](int y, png_byte* row) {
    // The mask keeps each index inside the 16 palette entries written.
    for (int x = 0; x < ScreenWidth; ++x) row[x] = Screen[y][x] & 15;
  }, bytes);
  return WriteEncoded(path, ok, bytes, overwrite, error);
}

bool WritePngSnapshot(const char* path) {
  std::string error;
  return WriteScreenPng(path, true, error);
}

bool WriteSlidePng(const std::string& path, bool overwrite, std::string& error) {
  // Each screen pixel is SlideWidth / 640 = 3 pixels wide; down the picture, a row
  // of the slide takes each screen row by the share of it that it covers, so rows
  // keep one height and edges stay sharp.
  static_assert(SlideWidth % ScreenWidth == 0);
  constexpr int kx = SlideWidth / ScreenWidth;
  std::string bytes;
  const bool ok = EncodePng(SlideWidth, SlideHeight, false, [](int y, png_byte* row) {
    // The slide row covers [y * 350, (y + 1) * 350) in units of 1/1440 screen row.
    const long top = static_cast<long>(y) * ScreenHeight, bottom = top + ScreenHeight;
    // The first and last screen rows under this slide row. A screen row is 1440 units high and a
    // slide row 350, so there are at most two.
    const int r0 = static_cast<int>(top / SlideHeight);
    // One less because bottom is excluded: for y = 143 it is 50400, the very start of screen row
    // 35, which is not covered.
    const int r1 = std::min(static_cast<int>((bottom - 1) / SlideHeight), ScreenHeight - 1);
    const long split = static_cast<long>(r0 + 1) * SlideHeight;
    // The weights add up to 350. For y = 4 the span is 1400 to 1750 and the split 1440, so row 0
    // weighs 40 and row 1 weighs 310.
    const long w0 = r0 == r1 ? ScreenHeight : split - top, w1 = ScreenHeight - w0;
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint32_t a = Palette[Screen[r0][x] & 15], b = Palette[Screen[r1][x] & 15];
      png_byte rgb[3];
      for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        // Half the divisor is added to round to nearest. Where both rows have one colour, the mix
        // gives back exactly that colour.
        const long mixed = (((a >> shift) & 0xFF) * w0 + ((b >> shift) & 0xFF) * w1 + ScreenHeight / 2) / ScreenHeight;
        rgb[k] = static_cast<png_byte>(mixed);
      }
      // Screen pixel 10 fills slide pixels 30 to 32, which are bytes 90 to 98 of the row.
      for (int i = 0; i < kx; ++i) std::copy(rgb, rgb + 3, row + 3 * (kx * x + i));
    }
  }, bytes);
  return WriteEncoded(path, ok, bytes, overwrite, error);
}

// When the file cannot be read indices stays unchanged; on a foreign colour it keeps what was
// matched so far, with zeros after.
bool ReadPngSnapshot(const std::string& path, std::vector<uint8_t>& indices, std::string& error) {
  std::vector<uint8_t> rgb;
  if (!ReadRgbPng(path, ScreenWidth, ScreenHeight, rgb, error)) return false;
  indices.assign(size_t(ScreenWidth) * ScreenHeight, 0);
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t colour = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    // The match must be exact, so a picture with even slightly altered colours is refused. The
    // pointer difference below is the colour index.
    const uint32_t* found = std::find(Palette, Palette + 16, colour);
    if (found == Palette + 16) {
      error = path + " has a colour outside the palette";
      return false;
    }
    indices[i] = static_cast<uint8_t>(found - Palette);
  }
  return true;
}
