// The window icon, drawn at run time in the design of the installed SVG icon.
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels as 0xAARRGGBB, row by row.
std::vector<uint32_t> DrawWindowIcon(int size);
