// SPDX-License-Identifier: MIT
// Vector pictures in a build without cairo (WebAssembly): none are drawn.
#include "platform/vector_picture.h"

bool VectorPicturesAvailable() { return false; }

bool VectorFormatOf(const std::string&, VectorFormat&) { return false; }

bool WriteVectorPicture(const std::string&, VectorFormat, bool, std::string& error) {
  error = "this build draws no vector pictures (no cairo)";
  return false;
}
