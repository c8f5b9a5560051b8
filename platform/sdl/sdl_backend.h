// SPDX-License-Identifier: MIT
// The SDL2 window backend: its platform/backend.h contract, and what the fieldlines
// program sets up and tears down around the program's run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

// The application id: desktop file, AppStream metainfo, icon name and window class.
extern const char* const AppId;
// The window's title.
extern const char* const WindowTitle;

// The window as the platform's backend.
extern const Backend WindowBackend;

// Closes the window (if still open) and the sound device, and leaves SDL.
void SdlBackendShutdown();
// Why the window could not be opened (no display, or SDL's reason); empty when no
// opening failed.
const std::string& SdlBackendOpenFailure();

// The 4:3 rectangle of a width x height drawable that the screen fills, centred.
struct PictureRect {
  int x, y, w, h;
};
PictureRect LetterboxRect(int width, int height);
// The picture's 4:3 rectangle and the strip's below it in a width x height
// drawable: the strip as wide as the picture, at the picture's vertical scale, the
// two together centred. Without the strip the picture is letterboxed alone.
void LayoutRects(int width, int height, bool withStrip, PictureRect& picture, PictureRect& strip);
// The integer factors (at least 1 each) of the sharp step to the rectangle: the
// smallest multiples of the screen's size that cover it.
void SharpScaleFactors(const PictureRect& rect, int maxTexture, int& kx, int& ky);
// The screen pixel under a point of the drawable, clamped to 0..639 x 0..349.
void DrawableToScreen(const PictureRect& rect, double px, double py, int& sx, int& sy);
