// SPDX-License-Identifier: MIT
// Files read and written whole: a file the program writes appears complete or not
// at all (a temporary file beside it, then a rename).
#pragma once

#include <string>

// Reads the file at path into text. On failure gives false and the reason in error
// ("cannot read: Is a directory", "larger than N bytes").
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);
// Writes bytes to path through a temporary file in the same folder. Without
// overwrite an existing file is left alone and refused ("File exists"). On failure
// gives false with the reason in error and leaves nothing behind.
bool WriteWholeFile(const std::string& path, const std::string& bytes, bool overwrite, std::string& error);
