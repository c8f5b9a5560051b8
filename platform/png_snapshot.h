// SPDX-License-Identifier: MIT
// The screen as a PNG picture: 640 x 350 pixels in the standard palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The size of the picture for slides: the screen at 4:3, three pixels a screen pixel across.
constexpr int SlideWidth = 1920;
constexpr int SlideHeight = 1440;

// Writes the screen to path as an 8-bit palette PNG, whole (replacing a file
// there); false when it cannot.
bool WritePngSnapshot(const char* path);
// The same; without overwrite an existing file is refused. On failure gives false
// and the reason.
bool WriteScreenPng(const std::string& path, bool overwrite, std::string& error);
// Writes the screen at the slide size, 4:3 and sharp (RGB); as WriteScreenPng.
bool WriteSlidePng(const std::string& path, bool overwrite, std::string& error);
// Reads a PNG of 640 x 350 pixels back into colour indices, row by row (for tests
// and tools); false with the reason when it is unreadable, of another size or holds
// a colour outside the palette.
bool ReadPngSnapshot(const std::string& path, std::vector<uint8_t>& indices, std::string& error);
