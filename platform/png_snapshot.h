// The screen as a PNG picture: 640 x 350 pixels in the standard palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the screen to path as an 8-bit palette PNG; false when it cannot.
bool WritePngSnapshot(const char* path);
// Reads a PNG of 640 x 350 pixels back into colour indices, row by row (for tests
// and tools); false when the file is unreadable, of another size or holds a colour
// outside the palette.
bool ReadPngSnapshot(const char* path, std::vector<uint8_t>& indices);
