// SPDX-License-Identifier: MIT
// The window icon: the 64 x 64 PNG rendered from the installed SVG icon at build
// time and built into the program.
#pragma once

#include <cstdint>
#include <vector>

constexpr int WindowIconSize = 64;

// The icon's pixels as RGBA bytes, row by row; empty when the build had no PNG.
std::vector<uint8_t> WindowIconPixels();
