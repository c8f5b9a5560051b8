// SPDX-License-Identifier: MIT
#include "platform/sdl/window_icon.h"

#include <cstddef>
#include <string>

#include "platform/png_read.h"

// Generated at build time (data/embed_bytes.cmake).
extern const unsigned char WindowIconPng[];
extern const std::size_t WindowIconPng_size;

std::vector<uint8_t> WindowIconPixels() {
  std::vector<uint8_t> pixels;
  std::string error;
  // The explicit size matters: a PNG holds zero bytes, where a plain C string would end.
  const std::string bytes(reinterpret_cast<const char*>(WindowIconPng), WindowIconPng_size);
  // The caller gets an empty vector on failure, whatever the decoder had written.
  if (bytes.empty() || !DecodePng(bytes, WindowIconSize, WindowIconSize, 4, pixels, error)) pixels.clear();
  return pixels;
}
