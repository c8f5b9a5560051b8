// SPDX-License-Identifier: MIT
// The window's saves without a file dialog: each gets a new dated name in the
// user's folder for it, never overwriting, and a message that says where it went.
#pragma once

#include <string>

// The endings of the four files of a saved picture: the exact screen, the 4:3 copy
// for slides, the vector drawing as SVG and as PDF.
inline constexpr const char* PictureEndings[4] = {".png", "-slide.png", ".svg", ".pdf"};

// Saves the charge table as a setup in the documents folder. Gives true and
// "Saved: PATH" (in the interface language), or false and the reason.
bool SaveSetupToDocuments(std::string& message);
// Saves the picture in the pictures folder in its four forms (the vector drawing of
// the recorded picture). Gives true and "Picture saved: STEM.png ...", or false
// and the reason; a failure leaves none of the four behind.
bool SavePictureToPictures(std::string& message);
