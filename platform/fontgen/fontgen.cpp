// SPDX-License-Identifier: MIT
// fontgen: turns packaged font data into the C++ tables of the program's fonts.
//
//   fontgen OUT.cpp BITMAP8.psf[.gz][,MORE...] BITMAP14.psf[.gz][,MORE...] CYRILLIC.jhf
//           CYRILLIC_ALT.jhf TRIPLEX_LATIN.jhf SMALL_LATIN.jhf
//
// The bitmap fonts are PC screen fonts (PSF 1 or 2) with a Unicode table; every byte
// of code page 866 is looked up by its Unicode character, in the first of the
// comma-separated fonts that has it. The stroke fonts are
// Hershey fonts in James Hurt's format: Latin from TRIPLEX_LATIN / SMALL_LATIN,
// the Cyrillic letters from CYRILLIC (a phonetic layout) and CYRILLIC_ALT (an
// alphabetical one, for the capital short I), the rest composed here.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/fontgen/small_letters.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

// Code page 866 to Unicode; the control bytes show the PC's graphic characters.
const uint16_t Cp866[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20..0x7E are ASCII, filled in below.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2302,
    // 0x80..0xAF: А..Я, а..п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0,
};

uint32_t Unicode(int byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<uint32_t>(byte);
  return Cp866[byte];
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  if (n < 0) Fail("cannot read " + path);
  gzclose(file);
  return data;
}

// ---- PC screen fonts ----

struct BitmapFont {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // one byte per row, 8 pixels wide
  std::map<uint32_t, int> byUnicode;
};

BitmapFont ReadPsf(const std::string& path) {
  const std::vector<uint8_t> d = ReadFile(path);
  BitmapFont font;
  size_t count, size, offset;
  bool table;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    table = (d[2] & 6) != 0;
    size = d[3];
    offset = 4;
    font.height = d[3];
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    auto word = [&](size_t at) {
      return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
    };
    offset = word(8);
    table = (word(12) & 1) != 0;
    count = word(16);
    size = word(20);
    font.height = static_cast<int>(word(24));
    if (word(28) != 8) Fail(path + ": glyphs are not 8 pixels wide");
  } else {
    Fail(path + ": not a PC screen font");
  }
  if (size != static_cast<size_t>(font.height) || offset + count * size > d.size()) Fail(path + ": bad glyph data");
  for (size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(d.begin() + offset + g * size, d.begin() + offset + (g + 1) * size);
  }
  if (!table) Fail(path + ": no Unicode table");
  size_t at = offset + count * size;
  const bool psf1 = d[0] == 0x36;
  for (size_t g = 0; g < count && at < d.size(); ++g) {
    bool sequence = false;
    for (;;) {
      if (at >= d.size()) Fail(path + ": Unicode table cut short");
      uint32_t u;
      if (psf1) {
        if (at + 1 >= d.size()) Fail(path + ": Unicode table cut short");
        u = d[at] | d[at + 1] << 8;
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) { sequence = true; continue; }
      } else {
        const uint8_t b = d[at];
        if (b == 0xFF) { ++at; break; }
        if (b == 0xFE) { ++at; sequence = true; continue; }
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        u = extra == 0 ? b : b & (0x3F >> extra);
        ++at;
        for (int i = 0; i < extra && at < d.size(); ++i) u = (u << 6) | (d[at++] & 0x3F);
      }
      if (!sequence && !font.byUnicode.count(u)) font.byUnicode[u] = static_cast<int>(g);
    }
  }
  return font;
}

// The glyph of each code page 866 byte from the first of the fonts that has one;
// blank where none has.
std::vector<std::vector<uint8_t>> Cp866Glyphs(const std::string& list, int height) {
  std::vector<std::string> paths;
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    paths.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::vector<BitmapFont> fonts;
  for (const std::string& path : paths) {
    fonts.push_back(ReadPsf(path));
    if (fonts.back().height != height) Fail(path + ": expected glyphs " + std::to_string(height) + " pixels high");
  }
  auto find = [&](uint32_t u) -> const std::vector<uint8_t>* {
    for (const BitmapFont& font : fonts) {
      auto it = font.byUnicode.find(u);
      if (it != font.byUnicode.end()) return &font.glyphs[it->second];
    }
    return nullptr;
  };
  std::vector<std::vector<uint8_t>> out;
  for (int b = 0; b < 256; ++b) {
    const uint32_t u = Unicode(b);
    const std::vector<uint8_t>* glyph = find(u);
    if (glyph == nullptr && u == 0x00A0) glyph = find(0x20);
    if (glyph == nullptr && u == 0x2219) glyph = find(0x00B7);
    // The pointers of code page 437 under the names of their larger relatives.
    if (glyph == nullptr && u == 0x25BA) glyph = find(0x25B6);
    if (glyph == nullptr && u == 0x25C4) glyph = find(0x25C0);
    if (glyph == nullptr && b != 0) {
      if ((u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451 || (u >= 0x20 && u < 0x7F))
        Fail(list + ": no glyph for U+" + std::to_string(u));
      std::fprintf(stderr, "fontgen: %s: no glyph for byte 0x%02X (U+%04X), left blank\n", list.c_str(), b,
                   static_cast<unsigned>(u));
    }
    out.push_back(glyph == nullptr ? std::vector<uint8_t>(height, 0) : *glyph);
  }
  // Every letter must look unlike every other letter and every box piece: a glyph
  // that a font's table gives to the wrong character shows up as a twin.
  std::vector<int> letters;
  for (int b = 0x41; b <= 0x5A; ++b) letters.push_back(b);
  for (int b = 0x80; b <= 0xAF; ++b) letters.push_back(b);
  for (int b = 0xE0; b <= 0xF1; ++b) letters.push_back(b);
  for (int b : letters) {
    for (int other = 0xB0; other < 0xE0; ++other) {
      if (out[b] == out[other]) Fail(list + ": the glyph of byte " + std::to_string(b) + " is a box piece");
    }
  }
  return out;
}

// ---- Hershey stroke fonts ----

struct Point {
  int x, y;
};
using Stroke = std::vector<Point>;
struct Glyph {
  int left = 0, right = 0;
  std::vector<Stroke> strokes;
};

std::vector<Glyph> ReadJhf(const std::string& path) {
  const std::vector<uint8_t> d = ReadFile(path);
  std::vector<Glyph> glyphs;
  size_t at = 0;
  auto skipBreaks = [&] {
    while (at < d.size() && (d[at] == '\n' || d[at] == '\r')) ++at;
  };
  auto next = [&]() -> int {
    skipBreaks();
    if (at >= d.size()) Fail(path + ": glyph cut short");
    return d[at++];
  };
  for (;;) {
    skipBreaks();
    if (at >= d.size()) break;
    if (at + 8 > d.size()) Fail(path + ": bad glyph header");
    const int count = std::atoi(std::string(d.begin() + at + 5, d.begin() + at + 8).c_str());
    at += 8;
    Glyph g;
    g.left = next() - 'R';
    g.right = next() - 'R';
    Stroke stroke;
    for (int i = 1; i < count; ++i) {
      const int a = next(), b = next();
      if (a == ' ' && b == 'R') {
        if (!stroke.empty()) g.strokes.push_back(stroke);
        stroke.clear();
      } else {
        stroke.push_back({a - 'R', b - 'R'});
      }
    }
    if (!stroke.empty()) g.strokes.push_back(stroke);
    // A glyph whose bounds do not hold its strokes (the triplex J says "JJ") gets
    // bounds around them, with the usual two units to spare on each side.
    for (const Stroke& s : g.strokes) {
      for (const Point& p : s) {
        if (p.x < g.left || p.x > g.right) {
          int lo = p.x, hi = p.x;
          for (const Stroke& t : g.strokes)
            for (const Point& q : t) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
          g.left = std::min(g.left, lo - 2);
          g.right = std::max(g.right, hi + 2);
        }
      }
    }
    glyphs.push_back(g);
  }
  if (glyphs.size() < 95) Fail(path + ": expected the 95 printable ASCII glyphs");
  return glyphs;
}

// Cell geometry of the stroke fonts in font units: the capitals stand from -12 to
// the baseline 9, descenders reach 16; the text's top line is at -16, room for
// the accents of Й and Ё.
constexpr int Top = -16, Baseline = 9, Bottom = 16;

Glyph Shifted(Glyph g, int dx, int dy) {
  for (Stroke& s : g.strokes)
    for (Point& p : s) p.x += dx, p.y += dy;
  return g;
}

// g with the strokes of mark added (in g's coordinates).
Glyph With(Glyph g, const std::vector<Stroke>& mark) {
  g.strokes.insert(g.strokes.end(), mark.begin(), mark.end());
  return g;
}

int Centre(const Glyph& g) {
  int lo = 1000, hi = -1000;
  for (const Stroke& s : g.strokes)
    for (const Point& p : s) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  return lo > hi ? 0 : (lo + hi) / 2;
}

// Two dots above a letter whose top is at y (font units).
std::vector<Stroke> Dots(int cx, int y) {
  return {{{cx - 4, y}, {cx - 3, y}, {cx - 3, y + 1}, {cx - 4, y + 1}, {cx - 4, y}},
          {{cx + 3, y}, {cx + 4, y}, {cx + 4, y + 1}, {cx + 3, y + 1}, {cx + 3, y}}};
}

// The strokes of g that lie wholly above y.
std::vector<Stroke> StrokesAbove(const Glyph& g, int y) {
  std::vector<Stroke> out;
  for (const Stroke& s : g.strokes) {
    bool above = true;
    for (const Point& p : s) above = above && p.y < y;
    if (above) out.push_back(s);
  }
  return out;
}
std::vector<Stroke> StrokesNotAbove(const Glyph& g, int y) {
  std::vector<Stroke> out;
  for (const Stroke& s : g.strokes) {
    bool above = true;
    for (const Point& p : s) above = above && p.y < y;
    if (!above) out.push_back(s);
  }
  return out;
}

// Moves the accent strokes (above the capitals) down so the glyph stays under Top.
Glyph FitAccent(Glyph g) {
  int lo = 0;
  for (const Stroke& s : g.strokes)
    for (const Point& p : s) lo = std::min(lo, p.y);
  if (lo >= Top) return g;
  for (Stroke& s : g.strokes) {
    bool accent = true;
    for (const Point& p : s) accent = accent && p.y < -12;
    if (accent)
      for (Point& p : s) p.y += Top - lo;
  }
  return g;
}

Glyph Mirrored(Glyph g) {
  for (Stroke& s : g.strokes)
    for (Point& p : s) p.x = -p.x;
  const int l = g.left;
  g.left = -g.right;
  g.right = -l;
  return g;
}

// A capital made small: from the cap line -12 down to the x-height line -5.
Glyph Lowered(Glyph g) {
  for (Stroke& s : g.strokes)
    for (Point& p : s) {
      p.x = static_cast<int>(std::lround(p.x * 0.85));
      p.y = static_cast<int>(std::lround(Baseline - (Baseline - p.y) * 14.0 / 21.0));
    }
  g.left = static_cast<int>(std::lround(g.left * 0.85));
  g.right = static_cast<int>(std::lround(g.right * 0.85));
  return g;
}

Glyph Blank(int width) {
  Glyph g;
  g.left = -width / 2;
  g.right = width - width / 2;
  return g;
}

Glyph Polygon(int width, std::vector<Stroke> strokes) {
  Glyph g = Blank(width);
  g.strokes = std::move(strokes);
  return g;
}

Stroke Circle(int cx, int cy, int r) {
  Stroke s;
  for (int i = 0; i <= 12; ++i) {
    const double a = i * std::numbers::pi / 6;
    s.push_back({cx + static_cast<int>(std::lround(r * std::cos(a))), cy + static_cast<int>(std::lround(r * std::sin(a)))});
  }
  return s;
}

// Box drawing in a cell from x -8..8 and y Top..Bottom: arms up, down, left and
// right, 0 none, 1 single, 2 double.
Glyph Box(int up, int down, int left, int right) {
  constexpr int cy = -2, half = 8;
  Glyph g = Blank(2 * half);
  auto arm = [&](int kind, int dx, int dy) {
    if (kind == 0) return;
    const int ex = dx * half, ey = dy > 0 ? Bottom : dy < 0 ? Top : cy;
    const std::vector<int> offsets = kind == 1 ? std::vector<int>{0} : std::vector<int>{-2, 2};
    for (int o : offsets) {
      if (dx == 0) g.strokes.push_back({{o, cy}, {o, ey}});
      else g.strokes.push_back({{0, cy + o}, {ex, cy + o}});
    }
  };
  arm(up, 0, -1);
  arm(down, 0, 1);
  arm(left, -1, 0);
  arm(right, 1, 0);
  return g;
}

// Filled parts of the cell: rows y0..y1, columns x0..x1 in horizontal strokes.
Glyph Block(int x0, int x1, int y0, int y1, int step) {
  Glyph g = Blank(16);
  for (int y = y0; y <= y1; y += step) g.strokes.push_back({{x0, y}, {x1, y}});
  return g;
}

Glyph Shade(int spacing) {
  Glyph g = Blank(16);
  for (int c = -8 - (Bottom - Top); c <= 8; c += spacing) {
    // A diagonal from bottom-left to top-right, clipped to the cell.
    int x0 = c, y0 = Bottom, x1 = c + (Bottom - Top), y1 = Top;
    if (x0 < -8) { y0 -= (-8 - x0); x0 = -8; }
    if (x1 > 8) { y1 += (x1 - 8); x1 = 8; }
    if (x0 <= x1) g.strokes.push_back({{x0, y0}, {x1, y1}});
  }
  return g;
}

// One coordinate of the hand-drawn letters' notation (small_letters.h): a base
// name or number followed by +K / -K.
int DrawingCoordinate(const std::string& text, bool horizontal, const Glyph& g, uint8_t byte) {
  const int l = g.left + 3, r = g.right - 4;
  size_t at = 0;
  int value = 0;
  auto bad = [&] { Fail("small letter " + std::to_string(byte) + ": bad coordinate '" + text + "'"); };
  auto number = [&]() {
    size_t used = 0;
    int n = 0;
    try {
      n = std::stoi(text.substr(at), &used);
    } catch (const std::exception&) {
      bad();
    }
    at += used;
    return n;
  };
  if (text.empty()) bad();
  const char base = text[0];
  if (horizontal) {
    ++at;
    if (base == 'l') value = l;
    else if (base == 'r') value = r;
    else if (base == 'c') value = l + (r - l) / 2;
    else if (base == 'p' && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      int tenths = 0;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) tenths = 10 * tenths + (text[at++] - '0');
      if (tenths > 10) bad();
      value = l + static_cast<int>(std::lround((r - l) * tenths / 10.0));
    } else bad();
  } else if (base == '-' || std::isdigit(static_cast<unsigned char>(base))) {
    value = number();
  } else {
    ++at;
    const std::map<char, int> rows = {{'T', -12}, {'B', 9}, {'M', -2}, {'X', -5}, {'m', 2}, {'D', 15}};
    const auto row = rows.find(base);
    if (row == rows.end()) bad();
    value = row->second;
  }
  while (at < text.size()) {
    if (text[at] != '+' && text[at] != '-') bad();
    value += number();
  }
  return value;
}

// The strokes of a hand-drawn letter within the bounds of g.
std::vector<Stroke> DrawnStrokes(const LetterDrawing& drawing, const Glyph& g) {
  std::vector<Stroke> strokes(1);
  std::string word;
  auto point = [&] {
    if (word.empty()) return;
    const size_t comma = word.find(',');
    if (comma == std::string::npos) Fail("small letter " + std::to_string(drawing.byte) + ": bad point '" + word + "'");
    strokes.back().push_back({DrawingCoordinate(word.substr(0, comma), true, g, drawing.byte),
                              DrawingCoordinate(word.substr(comma + 1), false, g, drawing.byte)});
    word.clear();
  };
  for (const char* p = drawing.strokes;; ++p) {
    if (*p == ' ' || *p == '|' || *p == 0) {
      point();
      if (*p == '|') strokes.emplace_back();
      if (*p == 0) break;
    } else {
      word += *p;
    }
  }
  for (const Stroke& s : strokes)
    if (s.empty()) Fail("small letter " + std::to_string(drawing.byte) + ": empty stroke");
  return strokes;
}

std::vector<Glyph> BuildStrokeFont(const std::vector<Glyph>& latin, const std::vector<Glyph>& cyr,
                                   const std::vector<Glyph>& cyrAlt, bool handDrawn) {
  std::vector<Glyph> font(256);
  auto ascii = [&](char c) { return latin[static_cast<unsigned char>(c) - 32]; };
  auto cy = [&](char c) { return cyr[static_cast<unsigned char>(c) - 32]; };
  const Glyph space = ascii(' ');
  for (int b = 0; b < 256; ++b) font[b] = space;
  for (int b = 0x20; b < 0x7F; ++b) font[b] = latin[b - 32];
  // The phonetic layout of the Cyrillic font, in the order of the alphabet.
  const char* capitals = "ABVGD[HZE?KLMNOPRSTYFX`JQW]$_CU^";
  const char* small = "abvgd{hzeiklmnoprstyfx%jqw|&~?u}";
  std::vector<Glyph> upper(32), lower(32);
  for (int i = 0; i < 32; ++i) {
    if (capitals[i] != '?') upper[i] = cy(capitals[i]);
    if (small[i] != '?') lower[i] = cy(small[i]);
  }
  upper[9] = FitAccent(cyrAlt['J' - 32]);  // Й, with its breve
  std::swap(lower[8], lower[9]);           // the layout has и and й the other way round
  lower[29] = Lowered(upper[29]);          // э, from Э
  for (int i = 0; i < 16; ++i) font[0x80 + i] = upper[i];
  for (int i = 16; i < 32; ++i) font[0x80 + i] = upper[i];
  for (int i = 0; i < 16; ++i) font[0xA0 + i] = lower[i];
  for (int i = 16; i < 32; ++i) font[0xE0 + i - 16] = lower[i];
  // The hand-drawn letters keep the bounds (and so every text's width) of the glyphs
  // they replace; the letters composed below build on them.
  std::vector<bool> drawn(256, false);
  if (handDrawn) {
    for (size_t k = 0; k < SmallLetterCount; ++k) {
      const LetterDrawing& d = SmallLetters[k];
      if (d.byte == 0xF0 || d.byte == 0xF1) font[d.byte] = font[d.byte == 0xF0 ? 0x85 : 0xA5];
      font[d.byte].strokes = DrawnStrokes(d, font[d.byte]);
      drawn[d.byte] = true;
    }
    for (int i = 0; i < 16; ++i) upper[i] = font[0x80 + i], lower[i] = font[0xA0 + i];
    for (int i = 16; i < 32; ++i) upper[i] = font[0x80 + i], lower[i] = font[0xE0 + i - 16];
  }
  auto compose = [&](int byte, const Glyph& g) {
    if (!drawn[byte]) font[byte] = g;
  };
  const Glyph& E = upper[5];
  const Glyph& e = lower[5];
  compose(0xF0, With(E, Dots(Centre(E), -16)));  // Ё
  compose(0xF1, With(e, Dots(Centre(e), -9)));   // ё
  font[0xF2] = Mirrored(upper[29]);            // Є
  font[0xF3] = Mirrored(lower[29]);            // є
  font[0xF4] = With(ascii('I'), Dots(Centre(ascii('I')), -16));  // Ї
  {
    Glyph i = ascii('i');
    i.strokes = StrokesNotAbove(i, -6);  // without its dot
    font[0xF5] = With(i, Dots(Centre(i), -10));  // ї
  }
  const std::vector<Stroke> breve = StrokesAbove(lower[9], -5);  // the breve of й
  {
    const std::vector<Stroke> upperBreve = Shifted(With(Blank(0), breve), Centre(upper[19]) - Centre(lower[9]), -4).strokes;
    const std::vector<Stroke> lowerBreve = Shifted(With(Blank(0), breve), Centre(lower[19]) - Centre(lower[9]), 0).strokes;
    font[0xF6] = With(upper[19], upperBreve);  // Ў
    font[0xF7] = With(lower[19], lowerBreve);  // ў
  }
  font[0xF8] = Polygon(10, {Circle(0, -9, 3)});                                   // °
  font[0xF9] = Polygon(10, {{{-1, -3}, {1, -3}, {1, -1}, {-1, -1}, {-1, -3}}});    // ∙
  font[0xFA] = Polygon(8, {{{0, -2}, {1, -2}, {1, -1}, {0, -1}, {0, -2}}});        // ·
  font[0xFB] = Polygon(20, {{{-8, -1}, {-5, -3}, {-1, 9}, {6, -16}, {9, -16}}});   // √
  {
    Glyph n = ascii('N');
    const int x = n.right + 3;
    n.strokes.push_back(Circle(x, -8, 3));
    n.strokes.push_back({{x - 3, -2}, {x + 3, -2}});
    n.right += 10;
    font[0xFC] = n;  // №
  }
  font[0xFD] = Polygon(18, {Circle(0, -2, 5), {{-7, -9}, {-4, -6}}, {{7, -9}, {4, -6}}, {{-7, 5}, {-4, 2}},
                            {{7, 5}, {4, 2}}});                                  // ¤
  {
    Glyph square = Block(-5, 5, -7, 3, 1);
    font[0xFE] = square;  // ■
  }
  font[0xFF] = space;  // no-break space
  // Shades, box drawing and blocks.
  font[0xB0] = Shade(8);
  font[0xB1] = Shade(4);
  font[0xB2] = Shade(2);
  const int arms[][5] = {
      {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
      {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
      {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
      {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
      {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
      {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
      {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
      {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
  };
  for (const auto& a : arms) font[a[0]] = Box(a[1], a[2], a[3], a[4]);
  font[0xDB] = Block(-8, 8, Top, Bottom, 1);
  font[0xDC] = Block(-8, 8, 0, Bottom, 1);
  font[0xDD] = Block(-8, 0, Top, Bottom, 1);
  font[0xDE] = Block(0, 8, Top, Bottom, 1);
  font[0xDF] = Block(-8, 8, Top, -1, 1);
  for (int b = 0x80; b < 0x100; ++b) {
    if (b >= 0xB0 && b < 0xE0) continue;
    if (font[b].strokes.empty() && b != 0xFF) Fail("stroke font: no glyph for byte " + std::to_string(b));
  }
  return font;
}

void WriteBitmap(FILE* out, const char* name, const std::vector<std::vector<uint8_t>>& glyphs, int height) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
  for (int b = 0; b < 256; ++b) {
    std::fprintf(out, "  {");
    for (int r = 0; r < height; ++r) std::fprintf(out, "%s0x%02X", r ? ", " : "", glyphs[b][r]);
    std::fprintf(out, "},  // 0x%02X\n", b);
  }
  std::fprintf(out, "};\n\n");
}

void WriteStroke(FILE* out, const char* name, const std::vector<Glyph>& font) {
  std::vector<int> points;  // x, y pairs; a pen-up is -128, -128
  std::fprintf(out, "static const StrokeGlyph %sGlyphs[256] = {\n", name);
  for (int b = 0; b < 256; ++b) {
    const size_t first = points.size() / 2;
    for (size_t s = 0; s < font[b].strokes.size(); ++s) {
      if (s > 0) points.insert(points.end(), {-128, -128});
      for (const Point& p : font[b].strokes[s]) {
        if (p.x < -127 || p.x > 127 || p.y < -127 || p.y > 127) Fail("stroke point out of range");
        points.insert(points.end(), {p.x, p.y});
      }
    }
    std::fprintf(out, "  {%d, %d, %zu, %zu},  // 0x%02X\n", font[b].left, font[b].right, first,
                 points.size() / 2 - first, b);
  }
  std::fprintf(out, "};\n\nstatic const int8_t %sPoints[][2] = {\n", name);
  for (size_t i = 0; i < points.size(); i += 2) {
    std::fprintf(out, "%s{%d, %d},", (i / 2) % 10 == 0 ? "\n  " : " ", points[i], points[i + 1]);
  }
  if (points.empty()) std::fprintf(out, "  {0, 0}");
  std::fprintf(out, "\n};\n\nconst StrokeFontData %sData = {%sGlyphs, %sPoints, %d, %d, %d};\n\n", name, name,
               name, Top, Baseline, Bottom);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: fontgen OUT.cpp BITMAP8.psf[,MORE] BITMAP14.psf[,MORE] CYRILLIC.jhf CYRILLIC_ALT.jhf "
                 "TRIPLEX_LATIN.jhf SMALL_LATIN.jhf\n");
    return 2;
  }
  const auto bitmap8 = Cp866Glyphs(argv[2], 8);
  const auto bitmap14 = Cp866Glyphs(argv[3], 14);
  const auto cyrillic = ReadJhf(argv[4]);
  const auto cyrillicAlt = ReadJhf(argv[5]);
  const auto triplex = BuildStrokeFont(ReadJhf(argv[6]), cyrillic, cyrillicAlt, false);
  const auto small = BuildStrokeFont(ReadJhf(argv[7]), cyrillic, cyrillicAlt, true);
  const std::string path = argv[1];
  const std::string temporary = path + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) Fail("cannot write " + temporary);
  std::fprintf(out,
               "// Generated by fontgen from packaged font data; do not edit.\n"
               "//\n"
               "// The bitmaps come from the console fonts of Debian's console-setup-linux.\n"
               "// The stroke fonts are converted from the Hershey fonts (hershey-fonts-data):\n"
               "//   The Hershey Fonts were originally created by Dr. A. V. Hershey while\n"
               "//   working at the U. S. National Bureau of Standards.\n"
               "//   The format of the Font data in this distribution was originally created by\n"
               "//   James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821\n"
               "//   (mit-eddie!ci-dandelion!hurt).\n");
  std::fprintf(out, "#include \"platform/fonts.h\"\n\n");
  WriteBitmap(out, "Font8x8", bitmap8, 8);
  WriteBitmap(out, "Font8x14", bitmap14, 14);
  WriteStroke(out, "Triplex", triplex);
  WriteStroke(out, "Small", small);
  if (std::fclose(out) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
  return 0;
}
