// SPDX-License-Identifier: MIT
// PNG pictures read back, whatever their own format: as 8-bit RGB or RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decodes a PNG of width x height pixels held in bytes into channels (3: RGB, 4:
// RGBA) 8-bit values a pixel, row by row; false with the reason when it is not a
// readable PNG or of another size.
bool DecodePng(const std::string& bytes, int width, int height, int channels, std::vector<uint8_t>& pixels,
               std::string& error);
// Reads the PNG file at path as 8-bit RGB; as DecodePng, the reason naming the file.
bool ReadRgbPng(const std::string& path, int width, int height, std::vector<uint8_t>& rgb, std::string& error);
