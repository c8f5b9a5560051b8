// SPDX-License-Identifier: MIT
// Code page 866 <-> UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The UTF-8 text of code page 866 bytes.
std::string Cp866ToUtf8(const std::string& bytes);
// The code page 866 bytes of UTF-8 text; nothing when a character has no byte
// in code page 866 or the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp866(const std::string& text);

// UTF-8 text converted to code page 866, or the first reason it cannot be.
struct Cp866Conversion {
  enum Outcome { Converted, MalformedUtf8, NoByte };
  Outcome outcome;
  std::string bytes;       // Converted: the code page 866 bytes
  char32_t character = 0;  // NoByte: the first character code page 866 cannot hold
};
Cp866Conversion ConvertToCp866(const std::string& text);
// A character as messages name it: 'Ж' (U+0416).
std::string NameCharacter(char32_t codePoint);

// The code point of a code page 866 byte.
char32_t Cp866CodePoint(uint8_t byte);
// The code page 866 byte of a code point, or -1 when code page 866 has none.
int Cp866ByteOf(char32_t codePoint);
// The code points of UTF-8 text; nothing when it is malformed (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(const std::string& text);
// The UTF-8 form of one code point.
std::string EncodeUtf8(char32_t codePoint);
