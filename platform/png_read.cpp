// SPDX-License-Identifier: MIT
#include "platform/png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The encoded bytes and how far libpng has read; at never passes the end, because ReadBytes checks
// before it advances.
struct Source {
  const std::string* bytes;
  size_t at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  Source& source = *static_cast<Source*>(png_get_io_ptr(png));
  // Compared by subtraction so that a huge count cannot overflow the sum. png_error does not
  // return: it jumps to the setjmp in DecodePng.
  if (source.bytes->size() - source.at < count) png_error(png, "truncated");
  std::memcpy(out, source.bytes->data() + source.at, count);
  source.at += count;
}

}  // namespace

// A picture of the wrong size leaves pixels untouched, but one that breaks off later may leave
// them resized and partly filled.
bool DecodePng(const std::string& bytes, int width, int height, int channels, std::vector<uint8_t>& pixels,
               std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  Source source{&bytes, 0};
  bool ok = false;
  if (png == nullptr || info == nullptr) {
    // An error in a libpng call below returns here with a nonzero value and takes the last branch,
    // with ok still false.
    error = "out of memory";
  } else if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Palettes, low bit depths, 16-bit samples and greys all become 8-bit RGB; the filler adds an
    // opaque alpha only where the picture has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (channels == 4) {
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
      png_set_strip_alpha(png);
    }
    // Needed before the row size is asked for, so that it counts the converted pixels: 640 wide in
    // RGB gives 1920 bytes.
    png_read_update_info(png, info);
    if (w != png_uint_32(width) || h != png_uint_32(height) ||
        png_get_rowbytes(png, info) != size_t(width) * channels) {
      error = "the picture is " + std::to_string(w) + " x " + std::to_string(h);
    } else {
      pixels.resize(size_t(width) * height * channels);
      std::vector<png_bytep> rows(height);
      for (int y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * width * channels;
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
      ok = true;
    }
  } else {
    error = "not a readable PNG";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool ReadRgbPng(const std::string& path, int width, int height, std::vector<uint8_t>& rgb, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  // An empty file passes this test and is then refused by DecodePng.
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  if (DecodePng(bytes.str(), width, height, 3, rgb, error)) return true;
  error = path + ": " + error;
  return false;
}
