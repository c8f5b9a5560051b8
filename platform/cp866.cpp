// SPDX-License-Identifier: MIT
// Code page 866: ASCII below 128; Cyrillic capitals, the first half of the small
// letters, box drawing, the second half of the small letters, then Ё ё Є є Ї ї Ў ў
// and a few signs above.
#include "platform/cp866.h"

#include <cstdio>

namespace {

// Indexed by byte - 0x80, so the order of the entries is the encoding itself. Cp866ByteOf searches
// the same table backwards; each code point stands here once and none is below 0x80, so a byte
// turned into a code point comes back as the same byte.
constexpr char32_t HighHalf[128] = {
    // 0x80..0x9F: А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0..0xAF: а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades, box drawing and blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

}  // namespace

char32_t Cp866CodePoint(uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : HighHalf[byte - 0x80];
}

// The result is an int so that -1, for a character without a byte, stays apart from 0xFF. U+0401
// is found at index 112 and gives 0x80 + 112 = 0xF0.
int Cp866ByteOf(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (int i = 0; i < 128; ++i) {
    if (HighHalf[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

// Strict and all or nothing: one bad sequence anywhere gives nullopt, while an empty text gives an
// empty string.
std::optional<std::u32string> DecodeUtf8(const std::string& text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      // 0xC0 and 0xC1 are left out because they could only begin an overlong form of an ASCII
      // character; 0x80 to 0xBF are continuation bytes and cannot lead.
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // Must come before the loop below, which reads length - 1 bytes past the lead without looking
    // at the end of the text.
    if (i + static_cast<size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: for D0 81 the lead leaves 0x10, and 0x10 << 6 | 0x01
      // is 0x401.
      value = (value << 6) | (next & 0x3F);
    }
    // Bit patterns that fit but are not UTF-8: overlong forms (E0 80 AF would give 0x2F),
    // surrogates, and values past the last code point (F4 90 80 80 would give 0x110000).
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
        (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      return std::nullopt;
    }
    out.push_back(value);
    i += static_cast<size_t>(length);
  }
  return out;
}

// The reverse of DecodeUtf8 for one character, without its checks: a surrogate or a value above
// 0x10FFFF would be encoded as it stands. U+2116 gives E2 84 96.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string Cp866ToUtf8(const std::string& bytes) {
  std::string out;
  // Two bytes a character suits Cyrillic; box drawing takes three, so the string may still grow.
  out.reserve(bytes.size() * 2);
  for (char b : bytes) out += EncodeUtf8(Cp866CodePoint(static_cast<uint8_t>(b)));
  return out;
}

// The whole text is decoded before any character is looked up, so malformed UTF-8 is reported even
// when a character without a byte stands before it. Otherwise the first such character is returned
// for the message, and no partial bytes are.
Cp866Conversion ConvertToCp866(const std::string& text) {
  const auto codePoints = DecodeUtf8(text);
  if (!codePoints) return {Cp866Conversion::MalformedUtf8, {}, 0};
  std::string out;
  out.reserve(codePoints->size());
  for (char32_t c : *codePoints) {
    const int byte = Cp866ByteOf(c);
    if (byte < 0) return {Cp866Conversion::NoByte, {}, c};
    out.push_back(static_cast<char>(byte));
  }
  return {Cp866Conversion::Converted, std::move(out), 0};
}

std::optional<std::string> Utf8ToCp866(const std::string& text) {
  Cp866Conversion converted = ConvertToCp866(text);
  if (converted.outcome != Cp866Conversion::Converted) return std::nullopt;
  return std::move(converted.bytes);
}

std::string NameCharacter(char32_t codePoint) {
  char code[16];
  // At least four digits, zero-padded, as in U+0401; the longest code point, U+10FFFF, fits the
  // buffer with room to spare.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  return "'" + EncodeUtf8(codePoint) + "' (" + code + ")";
}
