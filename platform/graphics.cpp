// SPDX-License-Identifier: MIT
// Graphics services over the 640 x 350 screen of colour indices: the drawing state,
// lines, bars, rectangles and pie slices. Every call of the program is logged; the
// layer's own inner calls are not.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "platform/backend.h"
#include "platform/call_log.h"
#include "platform/console.h"
#include "platform/graphics_internal.h"
#include "platform/picture_record.h"
#include "platform/screen.h"

// The window shows the 640 x 350 pixels as a 4:3 picture, so a pixel stands
// (3 / 4) x (640 / 350) = 1.371 times as high as it is wide. A disc of horizontal
// radius r therefore needs r x (4 / 3) / (640 / 350) = r x 0.7292 pixels of
// vertical radius to look round.
const int AspectRatio = 7292;

namespace graphics_internal {

DrawState State;
StrokeFontFiles FontFiles;

void GraphicsNotInitialized() {
  WriteText("BGI Error: Graphics not initialized (use InitGraph)\n");
  EndProgram(1);
}

void ResetDrawState() {
  State.color = 15;
  State.fillPattern = SolidFill;
  State.fillColor = 15;
  State.font = DefaultFont;
  State.direction = HorizDir;
  State.charSize = 1;
  State.horizontal = LeftText;
  State.vertical = TopText;
}

namespace {

// Division rounding toward minus infinity and toward plus infinity.
template <typename Int>
Int FloorDiv(Int a, Int b) {
  Int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
template <typename Int>
Int CeilDiv(Int a, Int b) {
  return -FloorDiv<Int>(-a, b);
}

// A line along its major axis: the major coordinate runs from a0 up to a0 + da, the
// minor one starts at b0 and moves by sb (+1, -1 or 0) whenever the exact line
// (rounded half up in the direction of travel) says so: offset m(k) =
// floor((2 k db + da) / (2 da)). Only the part with a in [0, aMax] and b in
// [0, bMax] is drawn; `plot(a, b)` gets the pixels. Drawing always starts at the
// lower end of the major axis, so both ends give the same pixels. Int holds the
// products of the clipping (64 bits for coordinates below 2^29, else 128).
template <typename Int, typename Plot>
void DrawMajor(int64_t a0, int64_t b0, int64_t da, int64_t db, int sb, int64_t aMax, int64_t bMax, Plot plot) {
  int64_t kLow = 0, kHigh = da;
  kLow = std::max(kLow, -a0);
  kHigh = std::min(kHigh, aMax - a0);
  if (kLow > kHigh) return;
  // The offsets m that keep b on the screen.
  int64_t mLow, mHigh;
  if (sb >= 0) {
    mLow = -b0;
    mHigh = bMax - b0;
  } else {
    mLow = b0 - bMax;
    mHigh = b0;
  }
  if (db == 0) {
    if (mLow > 0 || mHigh < 0) return;
  } else {
    // m(k) >= M  <=>  k >= (2 da M - da) / (2 db).
    if (mLow > 0) {
      const Int k = CeilDiv<Int>(Int(2) * da * mLow - da, Int(2) * db);
      if (k > kLow) kLow = static_cast<int64_t>(std::min<Int>(k, Int(da) + 1));
    }
    // m(k) <= M  <=>  k < (2 da (M + 1) - da) / (2 db).
    const Int limit = Int(2) * da * (Int(mHigh) + 1) - da;
    const Int k = CeilDiv<Int>(limit, Int(2) * db) - 1;
    if (k < kHigh) kHigh = static_cast<int64_t>(std::max<Int>(k, Int(-1)));
  }
  if (kLow > kHigh) return;
  const Int twoDa = Int(2) * da;
  const Int numerator = Int(2) * kLow * db + da;
  int64_t m = static_cast<int64_t>(FloorDiv<Int>(numerator, twoDa));
  int64_t e = static_cast<int64_t>(numerator - twoDa * m);  // 0 <= e < 2 da
  const int64_t twoDaL = 2 * da, twoDb = 2 * db;
  int64_t a = a0 + kLow;
  int64_t b = b0 + sb * m;
  for (int64_t k = kLow; k <= kHigh; ++k) {
    plot(a, b);
    ++a;
    e += twoDb;
    if (e >= twoDaL) {
      e -= twoDaL;
      b += sb;
    }
  }
}

template <typename Plot>
void DrawMajorAnySize(int64_t a0, int64_t b0, int64_t da, int64_t db, int sb, int64_t aMax, int64_t bMax, Plot plot) {
  constexpr int64_t Small = int64_t{1} << 29;
  if (std::abs(a0) < Small && std::abs(b0) < Small && da < Small && db < Small) {
    DrawMajor<int64_t>(a0, b0, da, db, sb, aMax, bMax, plot);
  } else {
    DrawMajor<__int128>(a0, b0, da, db, sb, aMax, bMax, plot);
  }
}

[[gnu::noinline]] void DrawClippedLine(int x1, int y1, int x2, int y2, uint8_t color);

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, uint8_t color) {
  // Short lines inside the screen (the tracer's segments) take the direct way.
  if (static_cast<unsigned>(x1) < ScreenWidth && static_cast<unsigned>(x2) < ScreenWidth &&
      static_cast<unsigned>(y1) < ScreenHeight && static_cast<unsigned>(y2) < ScreenHeight) {
    int dx = x2 - x1, dy = y2 - y1;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
      if (dx < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dy = -dy;
      }
      if (adx == 0) {
        Screen[y1][x1] = color;
        return;
      }
      const int sb = dy > 0 ? ScreenWidth : (dy < 0 ? -ScreenWidth : 0);
      uint8_t* p = &Screen[y1][x1];
      int e = adx;
      const int twoDa = 2 * adx, twoDb = 2 * ady;
      for (int k = 0; k <= adx; ++k) {
        *p = color;
        ++p;
        e += twoDb;
        if (e >= twoDa) {
          e -= twoDa;
          p += sb;
        }
      }
    } else {
      if (dy < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dx = -dx;
      }
      const int sb = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
      uint8_t* p = &Screen[y1][x1];
      int e = ady;
      const int twoDa = 2 * ady, twoDb = 2 * adx;
      for (int k = 0; k <= ady; ++k) {
        *p = color;
        p += ScreenWidth;
        e += twoDb;
        if (e >= twoDa) {
          e -= twoDa;
          p += sb;
        }
      }
    }
    return;
  }
  DrawClippedLine(x1, y1, x2, y2, color);
}

namespace {

// A line with an end off the screen: clipped by arithmetic, whatever its length.
void DrawClippedLine(int x1, int y1, int x2, int y2, uint8_t color) {
  int64_t lx1 = x1, ly1 = y1, lx2 = x2, ly2 = y2;
  const int64_t adx = std::abs(lx2 - lx1), ady = std::abs(ly2 - ly1);
  if (adx >= ady) {
    if (lx2 < lx1) {
      std::swap(lx1, lx2);
      std::swap(ly1, ly2);
    }
    const int sb = ly2 > ly1 ? 1 : (ly2 < ly1 ? -1 : 0);
    if (adx == 0) {
      if (lx1 >= 0 && lx1 < ScreenWidth && ly1 >= 0 && ly1 < ScreenHeight) Screen[ly1][lx1] = color;
      return;
    }
    DrawMajorAnySize(lx1, ly1, adx, ady, sb, ScreenWidth - 1, ScreenHeight - 1,
              [color](int64_t a, int64_t b) { Screen[b][a] = color; });
  } else {
    if (ly2 < ly1) {
      std::swap(lx1, lx2);
      std::swap(ly1, ly2);
    }
    const int sb = lx2 > lx1 ? 1 : (lx2 < lx1 ? -1 : 0);
    DrawMajorAnySize(ly1, lx1, ady, adx, sb, ScreenHeight - 1, ScreenWidth - 1,
              [color](int64_t a, int64_t b) { Screen[a][b] = color; });
  }
}

}  // namespace

}  // namespace graphics_internal

using namespace graphics_internal;

namespace {

// The fill patterns, 8 x 8, bit 7 the leftmost pixel; a set bit takes the fill
// colour, a clear one the background (0).
const uint8_t FillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SolidFill
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlashFill
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SlashFill
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BkSlashFill
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // InterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDotFill
};

inline uint8_t FillColourAt(int x, int y) {
  if (State.fillPattern == SolidFill) return State.fillColor;
  const uint8_t bits = FillPatterns[State.fillPattern][y & 7];
  return (bits & (0x80 >> (x & 7))) ? State.fillColor : 0;
}

// Fills the row y from x1 to x2 (both included, clipped) with the fill.
void FillSpan(int y, int x1, int x2) {
  if (y < 0 || y >= ScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  if (x1 > x2) return;
  if (State.fillPattern == SolidFill) {
    std::fill(&Screen[y][x1], &Screen[y][x2] + 1, State.fillColor);
  } else {
    for (int x = x1; x <= x2; ++x) Screen[y][x] = FillColourAt(x, y);
  }
}

inline void PutPixel(int64_t x, int64_t y, uint8_t color) {
  if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) Screen[y][x] = color;
}

// The half width of row dy of the ellipse with radii rx, ry: the largest w with
// (w / (rx + 1/2))^2 + (dy / (ry + 1/2))^2 <= 1, or -1 when the row is outside.
int64_t HalfWidth(int64_t rx, int64_t ry, int64_t dy) {
  if (dy < -ry || dy > ry) return -1;
  const __int128 a = __int128(2 * ry + 1) * (2 * ry + 1);
  const __int128 b = __int128(2 * rx + 1) * (2 * rx + 1);
  const __int128 rest = a * b - __int128(4) * dy * dy * b;  // >= 4 w^2 a
  // A first guess, set right by the integer tests below (double, not long double,
  // whose square root is in software in WebAssembly).
  int64_t w = static_cast<int64_t>(std::sqrt(static_cast<double>(rest) / (4.0 * static_cast<double>(a))));
  while (w > 0 && __int128(4) * w * w * a > rest) --w;
  while (__int128(4) * (w + 1) * (w + 1) * a <= rest) ++w;
  return w;
}

// cos(d°) × 2^30 rounded, d = 0..90: the edges of a wedge as integer directions, so
// that the test below is integer arithmetic, the same on every processor.
constexpr int64_t CosineOfDegrees[91] = {
    1073741824, 1073578288, 1073087729, 1072270298, 1071126243, 1069655912, 1067859754, 1065738315,
    1063292242, 1060522280, 1057429273, 1054014162, 1050277989, 1046221891, 1041847103, 1037154959,
    1032146887, 1026824413, 1021189159, 1015242840, 1008987269, 1002424350, 995556083, 988384560,
    980911966, 973140576, 965072759, 956710970, 948057759, 939115760, 929887697, 920376381,
    910584710, 900515665, 890172315, 879557810, 868675383, 857528349, 846120104, 834454122,
    822533958, 810363241, 797945680, 785285058, 772385229, 759250125, 745883746, 732290163,
    718473518, 704438018, 690187940, 675727625, 661061475, 646193961, 631129609, 615873009,
    600428808, 584801711, 568996477, 553017922, 536870912, 520560366, 504091252, 487468587,
    470697435, 453782903, 436730145, 419544355, 402230767, 384794656, 367241333, 349576144,
    331804471, 313931728, 295963357, 277904834, 259761657, 241539355, 223243478, 204879599,
    186453311, 167970228, 149435979, 130856211, 112236583, 93582766, 74900443, 56195305,
    37473049, 18739379, 0,
};

struct Direction {
  __int128 x, y;
};
// The direction of d degrees, 0 <= d < 360, scaled by 2^30.
Direction OfDegrees(int d) {
  const int64_t c = CosineOfDegrees[d % 90], s = CosineOfDegrees[90 - d % 90];
  switch (d / 90) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
  }
}
// Whether a's angle counterclockwise from the positive x axis, in [0, 360), is at
// most b's.
bool NotAfter(Direction a, Direction b) {
  auto upper = [](Direction p) { return p.y > 0 || (p.y == 0 && p.x >= 0); };  // [0, 180)
  if (upper(a) != upper(b)) return upper(a);
  return a.x * b.y - a.y * b.x >= 0;
}

// Whether the pixel offset (dx, dy) lies in the wedge of sweep degrees from start
// (0 <= start, sweep < 360), counterclockwise from the positive x axis, on the
// ellipse made round: the offset turned back by start lies at most sweep degrees on.
bool InWedge(int64_t dx, int64_t dy, int64_t rx, int64_t ry, int start, int sweep) {
  if (dx == 0 && dy == 0) return true;
  // (dx / rx, -dy / ry) times rx ry; a radius of 0 makes its coordinate 0.
  __int128 x = rx > 0 ? __int128(dx) * (ry > 0 ? ry : 1) : 0;
  __int128 y = ry > 0 ? __int128(-dy) * (rx > 0 ? rx : 1) : 0;
  if (x == 0 && y == 0) x = 1;  // no direction: the angle 0
  const Direction s = OfDegrees(start);
  const Direction turned{x * s.x + y * s.y, y * s.x - x * s.y};
  return NotAfter(turned, OfDegrees(sweep));
}

}  // namespace

void InitGraph(int16_t& driver, int16_t& mode, const std::string& path) {
  (void)path;
  LogCall("InitGraph %d %d", driver, mode);
  ResetDrawState();
  GraphicsStarted = InstalledBackend().openDisplay();
  if (!GraphicsStarted) return;
  std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0));
  if (PictureRecording) picture_record::Clear();
  ScreenChanged();
}

void CloseGraph() {
  LogCall("CloseGraph");
  if (!GraphicsStarted) return;
  GraphicsStarted = false;
  InstalledBackend().closeDisplay();
}

void ClearDevice() {
  LogCall("ClearDevice");
  RequireGraphics();
  std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0));
  if (PictureRecording) picture_record::Clear();
  ScreenChanged();
}

void SetColor(uint16_t color) {
  LogCall("SetColor %d", color);
  RequireGraphics();
  State.color = color & 15;
}

void SetFillStyle(uint16_t pattern, uint16_t color) {
  LogCall("SetFillStyle %d %d", pattern, color);
  RequireGraphics();
  State.fillPattern = pattern < 12 ? pattern : SolidFill;
  State.fillColor = color & 15;
}

void Bar(int x1, int y1, int x2, int y2) {
  LogCall("Bar %d %d %d %d", x1, y1, x2, y2);
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1, 0), bottom = std::min(y2, ScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) FillSpan(y, x1, x2);
  if (PictureRecording) {
    if (State.fillPattern <= SolidFill) picture_record::Bar(x1, y1, x2, y2, State.fillPattern == SolidFill ? State.fillColor : 0);
    else picture_record::Pixels(x1, y1, x2, y2);
  }
  ScreenChanged();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  LogCall("Rectangle %d %d %d %d", x1, y1, x2, y2);
  RequireGraphics();
  DrawLine(x1, y1, x2, y1, State.color);
  DrawLine(x2, y1, x2, y2, State.color);
  DrawLine(x2, y2, x1, y2, State.color);
  DrawLine(x1, y2, x1, y1, State.color);
  if (PictureRecording) picture_record::Rectangle(x1, y1, x2, y2, State.color);
  ScreenChanged();
}

namespace {
// One Line call without telling the screen: logged where the log is on, drawn and
// recorded.
[[gnu::always_inline]] inline void LineUntold(int x1, int y1, int x2, int y2, bool logged) {
  if (logged) LogCall("Line %d %d %d %d", x1, y1, x2, y2);
  RequireGraphics();
  DrawLine(x1, y1, x2, y2, State.color);
  if (PictureRecording) picture_record::Line(x1, y1, x2, y2, State.color);
}
}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  LineUntold(x1, y1, x2, y2, CallLogEnabled());
  ScreenChanged();
}

void Lines(const LinePoint* points, size_t count) {
  const bool logged = CallLogEnabled();
  for (size_t i = 1; i < count; ++i) {
    LineUntold(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, logged);
    // Now and then, so that a window shows a long path as it is drawn.
    if (i % 1024 == 0) ScreenChanged();
  }
  if (count > 1) ScreenChanged();
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  LogCall("PieSlice %d %d %d %d %d", x, y, startAngle, endAngle, radius);
  RequireGraphics();
  // Radii beyond what fits a 16-bit word cover the screen anyway.
  const int64_t rx = std::min(std::abs(static_cast<int64_t>(radius)), int64_t{65535});
  const int64_t ry = (rx * AspectRatio + 5000) / 10000;
  // Angles as degrees counterclockwise from the right; a sweep of 360 or more is
  // the whole ellipse.
  const int startDegrees = (startAngle % 360 + 360) % 360;
  int64_t sweepDegrees = int64_t{endAngle} - startAngle;
  if (sweepDegrees < 0) sweepDegrees = sweepDegrees % 360 + 360;
  const bool whole = sweepDegrees >= 360;
  const double start = startDegrees, end = start + static_cast<double>(sweepDegrees);
  const int64_t top = std::max<int64_t>(-ry, -static_cast<int64_t>(y) - 1);
  const int64_t bottom = std::min<int64_t>(ry, ScreenHeight - static_cast<int64_t>(y));
  for (int64_t dy = top; dy <= bottom; ++dy) {
    const int64_t w = HalfWidth(rx, ry, dy);
    if (w < 0) continue;
    // A pixel of the ellipse lies on its outline when a 4-neighbour lies outside.
    const int64_t inner = std::min(HalfWidth(rx, ry, dy - 1), HalfWidth(rx, ry, dy + 1));
    const int64_t py = static_cast<int64_t>(y) + dy;
    if (py < 0 || py >= ScreenHeight) continue;
    if (whole) {
      const int64_t fillHalf = std::min(inner, w - 1);
      if (fillHalf >= 0) FillSpan(static_cast<int>(py), static_cast<int>(std::max<int64_t>(x - fillHalf, INT32_MIN)),
                                  static_cast<int>(std::min<int64_t>(x + fillHalf, INT32_MAX)));
      for (int64_t dx = std::max(fillHalf + 1, int64_t{0}); dx <= w; ++dx) {
        PutPixel(x + dx, py, State.color);
        PutPixel(x - dx, py, State.color);
      }
    } else {
      const int64_t from = std::max<int64_t>(-w, -static_cast<int64_t>(x) - 1);
      const int64_t to = std::min<int64_t>(w, ScreenWidth - static_cast<int64_t>(x));
      for (int64_t dx = from; dx <= to; ++dx) {
        if (!InWedge(dx, dy, rx, ry, startDegrees, static_cast<int>(sweepDegrees))) continue;
        const int64_t adx = dx < 0 ? -dx : dx;
        const int64_t px = static_cast<int64_t>(x) + dx;
        if (adx > inner || adx == w) {
          PutPixel(px, py, State.color);
        } else if (px >= 0 && px < ScreenWidth) {
          Screen[py][px] = FillColourAt(static_cast<int>(px), static_cast<int>(py));
        }
      }
    }
  }
  if (!whole) {
    // The two radii close the wedge.
    const double pi = std::numbers::pi;
    for (double angle : {start, end}) {
      const int64_t ex = std::llround(x + rx * std::cos(angle * pi / 180.0));
      const int64_t ey = std::llround(y - ry * std::sin(angle * pi / 180.0));
      DrawLine(x, y, static_cast<int>(ex), static_cast<int>(ey), State.color);
    }
  }
  if (PictureRecording) {
    if (State.fillPattern <= SolidFill) {
      picture_record::Pie(x, y, startAngle, endAngle, rx, ry, State.color,
                          State.fillPattern == SolidFill ? State.fillColor : 0);
    } else {
      picture_record::Pixels(static_cast<int>(std::max<long>(x - rx, -1)), static_cast<int>(std::max<long>(y - ry, -1)),
                             static_cast<int>(std::min<long>(x + rx, ScreenWidth)),
                             static_cast<int>(std::min<long>(y + ry, ScreenHeight)));
    }
  }
  ScreenChanged();
}

bool GraphicsActive() { return GraphicsStarted; }

void ResetGraphics() {
  GraphicsStarted = false;
  ResetDrawState();
  FontFiles = StrokeFontFiles{};
  std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0));
  ++ScreenGeneration;
}

// Image blocks: width - 1 and height - 1 as little-endian 16-bit words, then the
// pixels row by row, one byte each.
namespace {

constexpr int64_t ImageHeader = 4;

int64_t ImageBytes(int x1, int y1, int x2, int y2) {
  const int64_t w = std::abs(static_cast<int64_t>(x2) - x1) + 1;
  const int64_t h = std::abs(static_cast<int64_t>(y2) - y1) + 1;
  if (w > 65536 || h > 65536) return int64_t{1} << 40;
  return ImageHeader + w * h;
}

}  // namespace

uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  const int64_t bytes = ImageBytes(x1, y1, x2, y2);
  // A block must fit a 16-bit size; larger rectangles have no size.
  return bytes <= 0xFFFF ? static_cast<uint16_t>(bytes) : 0;
}

void GetImage(int x1, int y1, int x2, int y2, void* block) {
  LogCall("GetImage %d %d %d %d", x1, y1, x2, y2);
  RequireGraphics();
  if (block == nullptr || ImageBytes(x1, y1, x2, y2) > 0xFFFF) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  if (PictureRecording) picture_record::Saved(block, x1, y1, x2, y2);
  uint8_t* out = static_cast<uint8_t*>(block);
  out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((w - 1) >> 8);
  out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((h - 1) >> 8);
  uint8_t* pixels = out + ImageHeader;
  for (int row = 0; row < h; ++row) {
    const int y = y1 + row;
    for (int column = 0; column < w; ++column) {
      const int x = x1 + column;
      // What lies off the screen is kept as background.
      *pixels++ = (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) ? Screen[y][x] : 0;
    }
  }
}

void PutImage(int x, int y, const void* block, uint16_t operation) {
  LogCall("PutImage %d %d", x, y);
  RequireGraphics();
  if (block == nullptr) return;
  const uint8_t* in = static_cast<const uint8_t*>(block);
  const int64_t w = (in[0] | (in[1] << 8)) + 1;
  const int64_t h = (in[2] | (in[3] << 8)) + 1;
  const uint8_t* pixels = in + ImageHeader;
  for (int64_t row = 0; row < h; ++row) {
    const int64_t py = static_cast<int64_t>(y) + row;
    if (py < 0 || py >= ScreenHeight) continue;
    for (int64_t column = 0; column < w; ++column) {
      const int64_t px = static_cast<int64_t>(x) + column;
      if (px < 0 || px >= ScreenWidth) continue;
      const uint8_t source = pixels[row * w + column];
      uint8_t& target = Screen[py][px];
      switch (operation) {
        case 1: target = (target ^ source) & 15; break;  // XorPut
        case 2: target = (target | source) & 15; break;  // OrPut
        case 3: target = target & source; break;         // AndPut
        case 4: target = ~source & 15; break;            // NotPut
        default: target = source; break;                 // NormalPut
      }
    }
  }
  if (PictureRecording) picture_record::Put(block, x, y, operation);
  ScreenChanged();
}
