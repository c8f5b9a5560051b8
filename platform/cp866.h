// Code page 866 <-> UTF-8.
#pragma once

#include <optional>
#include <string>

// The UTF-8 text of code page 866 bytes.
std::string Cp866ToUtf8(const std::string& bytes);
// The code page 866 bytes of UTF-8 text; nothing when a character has no byte
// in code page 866 or the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp866(const std::string& text);
