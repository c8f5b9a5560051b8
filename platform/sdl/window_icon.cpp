// The window icon: two opposite charges and the circular field lines between them,
// on a dark rounded square, the same picture as the installed SVG icon.
#include "platform/sdl/window_icon.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture is laid out on a 128 x 128 grid.
constexpr double Grid = 128.0;
constexpr double ChargeLeft = 40.0, ChargeRight = 88.0, Axis = 64.0, ChargeRadius = 13.0;
constexpr double HalfStroke = 1.5;

struct Arc {
  double radius;
  bool major;
};
// The lines of a pair of opposite line charges are circles through both charges.
constexpr Arc Arcs[] = {{40.0, false}, {25.0, false}, {24.6, true}, {28.55, true}};

struct Colour {
  double r, g, b, a;
};

Colour Over(Colour below, Colour above) {
  const double a = above.a + below.a * (1.0 - above.a);
  if (a <= 0.0) return {0, 0, 0, 0};
  auto mix = [&](double x, double y) { return (y * above.a + x * below.a * (1.0 - above.a)) / a; };
  return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

bool InRoundedSquare(double x, double y) {
  constexpr double lo = 4.0, hi = 124.0, corner = 22.0;
  if (x < lo || x > hi || y < lo || y > hi) return false;
  const double cx = std::clamp(x, lo + corner, hi - corner);
  const double cy = std::clamp(y, lo + corner, hi - corner);
  return std::hypot(x - cx, y - cy) <= corner;
}

bool OnFieldLine(double x, double y) {
  if (std::fabs(y - Axis) <= HalfStroke && x >= 10.0 && x <= 118.0) return true;
  const double half = (ChargeRight - ChargeLeft) / 2.0;
  const double mid = (ChargeLeft + ChargeRight) / 2.0;
  for (const Arc& arc : Arcs) {
    const double offset = std::sqrt(arc.radius * arc.radius - half * half) * (arc.major ? -1.0 : 1.0);
    for (int side : {-1, 1}) {  // -1 the arc above the axis, +1 its mirror below
      if ((y - Axis) * side < 0.0) continue;
      const double cy = Axis - side * offset;
      if (std::fabs(std::hypot(x - mid, y - cy) - arc.radius) <= HalfStroke) return true;
    }
  }
  return false;
}

bool InSign(double x, double y, double cx, bool plus) {
  const bool bar = std::fabs(x - cx) <= 8.0 && std::fabs(y - Axis) <= 2.0;
  const bool stem = plus && std::fabs(x - cx) <= 2.0 && std::fabs(y - Axis) <= 8.0;
  return bar || stem;
}

Colour PictureAt(double x, double y) {
  Colour c{0, 0, 0, 0};
  if (InRoundedSquare(x, y)) c = Over(c, {0x10 / 255.0, 0x18 / 255.0, 0x3a / 255.0, 1.0});
  if (OnFieldLine(x, y)) c = Over(c, {1.0, 1.0, 1.0, 0.85});
  if (std::hypot(x - ChargeLeft, y - Axis) <= ChargeRadius) c = Over(c, {1.0, 1 / 3.0, 1 / 3.0, 1.0});
  if (std::hypot(x - ChargeRight, y - Axis) <= ChargeRadius) c = Over(c, {1 / 3.0, 1 / 3.0, 1.0, 1.0});
  if (InSign(x, y, ChargeLeft, true) || InSign(x, y, ChargeRight, false)) c = Over(c, {1, 1, 1, 1});
  return c;
}

}  // namespace

std::vector<uint32_t> DrawWindowIcon(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  constexpr int Samples = 4;  // 4 x 4 samples a pixel for smooth edges
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          const double x = (px + (sx + 0.5) / Samples) * Grid / size;
          const double y = (py + (sy + 0.5) / Samples) * Grid / size;
          const Colour c = PictureAt(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      uint32_t argb = 0;
      if (a > 0) {
        auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v / a, 0.0, 1.0) * 255)); };
        const uint32_t alpha = static_cast<uint32_t>(std::lround(a / (Samples * Samples) * 255));
        argb = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
      }
      pixels[static_cast<size_t>(py) * size + px] = argb;
    }
  }
  return pixels;
}
