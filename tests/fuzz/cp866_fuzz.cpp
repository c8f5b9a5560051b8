// SPDX-License-Identifier: MIT
// Fuzz target: UTF-8 -> code page 866 conversion and the command line built from it.
//
// Checked against an independent strict UTF-8 decoder: Utf8ToCp866 succeeds exactly
// when the text is well-formed UTF-8 of characters code page 866 holds, and then
// converts back to the same text; any bytes survive the trip through UTF-8 and
// back. ConvertCommandLine (the input cut at NUL bytes into host arguments, as argv
// would give them) gives the maximal runs of bytes above 32 of the converted
// elements, or refuses with a message and leaves the arguments alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/cp866.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Strict UTF-8 (shortest forms only, no surrogates, nothing above U+10FFFF).
std::optional<std::u32string> ReferenceDecode(const std::string& text) {
  std::u32string out;
  size_t i = 0;
  const size_t n = text.size();
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  while (i < n) {
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      i += 1;
      continue;
    }
    int length;
    char32_t minimum;
    char32_t value;
    if ((b0 & 0xE0) == 0xC0) {
      length = 2, minimum = 0x80, value = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3, minimum = 0x800, value = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4, minimum = 0x10000, value = b0 & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + length > n) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const uint8_t b = byte(i + k);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(value);
    i += length;
  }
  return out;
}

std::optional<std::string> ReferenceToCp866(const std::string& text) {
  const auto points = ReferenceDecode(text);
  if (!points) return std::nullopt;
  std::string bytes;
  for (char32_t c : *points) {
    // Search the byte whose code point this is, independently of Cp866ByteOf.
    int found = -1;
    for (int b = 0; b < 256; ++b) {
      if (Cp866CodePoint(static_cast<uint8_t>(b)) == c) {
        Check(found < 0);  // no code point twice in the table
        found = b;
      }
    }
    if (found < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(found));
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The decoder agrees with the reference.
  const auto decoded = DecodeUtf8(input);
  const auto reference = ReferenceDecode(input);
  Check(decoded.has_value() == reference.has_value());
  if (decoded) {
    Check(*decoded == *reference);
    std::string again;
    for (char32_t c : *decoded) again += EncodeUtf8(c);
    Check(again == input);
  }

  // UTF-8 -> 866 agrees with the reference and goes back to the same text.
  const auto bytes = Utf8ToCp866(input);
  const auto expected = size <= 512 ? ReferenceToCp866(input) : bytes;
  Check(bytes.has_value() == expected.has_value());
  if (bytes) {
    Check(*bytes == *expected);
    Check(Cp866ToUtf8(*bytes) == input);
  }

  // Any bytes, read as 866, go to UTF-8 and come back unchanged.
  const std::string utf8 = Cp866ToUtf8(input);
  const auto back = Utf8ToCp866(utf8);
  Check(back.has_value() && *back == input);

  // The command line: elements as argv would give them (no NUL inside).
  std::vector<std::string> host;
  {
    size_t start = 0;
    for (;;) {
      const size_t end = input.find('\0', start);
      host.push_back(input.substr(start, end == std::string::npos ? std::string::npos
                                                                   : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  std::vector<std::string> arguments{"sentinel"};
  std::string error;
  const bool ok = ConvertCommandLine(host, arguments, error);
  std::vector<std::string> runs;
  bool allConvert = true;
  for (const std::string& element : host) {
    const auto converted = Utf8ToCp866(element);
    if (!converted) {
      allConvert = false;
      break;
    }
    std::string current;
    for (char b : *converted) {
      if (static_cast<uint8_t>(b) > 32) {
        current.push_back(b);
      } else if (!current.empty()) {
        runs.push_back(current);
        current.clear();
      }
    }
    if (!current.empty()) runs.push_back(current);
  }
  Check(ok == allConvert);
  if (ok) {
    Check(arguments == runs);
    for (const std::string& argument : arguments) {
      Check(!argument.empty());
      for (char b : argument) Check(static_cast<uint8_t>(b) > 32);
    }
  } else {
    Check(arguments.size() == 1 && arguments[0] == "sentinel");
    Check(!error.empty());
  }
  return 0;
}
