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
// The integer factors (at least 1 each) of the sharp step to the rectangle: the
// smallest multiples of the screen's size that cover it.
void SharpScaleFactors(const PictureRect& rect, int maxTexture, int& kx, int& ky);
// The screen pixel under a point of the drawable, clamped to 0..639 x 0..349.
void DrawableToScreen(const PictureRect& rect, double px, double py, int& sx, int& sy);

// What a key press means: text (its characters come as text input), bytes for the
// keyboard buffer, the break, or one of the window's own keys, which the program
// never sees: full screen (F11, Alt+Enter), save the setup (F12), save the picture
// (Shift+F12), open a setup (Ctrl+F12).
enum class KeyMeaning { Text, Bytes, Break, FullScreen, SaveSetup, SavePicture, OpenSetup };
struct KeyTranslation {
  KeyMeaning meaning;
  uint8_t bytes[2];
  int count;
};
// A key press by its SDL scan code, key code and modifiers.
KeyTranslation TranslateKey(int scancode, int32_t sym, uint16_t mod);
// The code page 866 bytes of typed text; characters it cannot hold and control
// characters are dropped.
std::string TextInputBytes(const char* utf8);
