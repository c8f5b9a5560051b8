// SPDX-License-Identifier: MIT
// The recorded picture as a vector drawing (SVG or PDF), drawn with cairo: lines,
// glyphs and texts as paths, at the screen's 4:3 shape, the same picture as the
// screen shows.
#pragma once

#include <string>

enum class VectorFormat { Svg, Pdf };

// The drawing's size in its own units (px in SVG, pt in PDF): the 640 x 350
// screen at 4:3.
constexpr int VectorWidth = 640;
constexpr int VectorHeight = 480;

// Whether this build draws vector pictures (the WebAssembly build has no cairo).
bool VectorPicturesAvailable();
// The format a file name asks for by its ending (".svg" or ".pdf"); false for another.
bool VectorFormatOf(const std::string& path, VectorFormat& format);
// Writes the recorded picture (PictureRecord) to path whole; without overwrite an
// existing file is refused. On failure gives false and the reason.
bool WriteVectorPicture(const std::string& path, VectorFormat format, bool overwrite, std::string& error);
