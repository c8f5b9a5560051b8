// SPDX-License-Identifier: MIT
// The drawing operations on the 640 x 350 screen: lines, bars, rectangles, discs,
// image blocks, the saved rectangle, start and end of graphics, and the call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/call_log.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/backend.h"
#include "platform/png_snapshot.h"
#include "platform/saved_rect.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/platform_fixture.h"
#include "tests/replay_harness.h"

namespace {

using Pixel = std::pair<int, int>;

class GraphicsTest : public GraphicsPlatformTest {
 protected:
  static void Clear() { std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(0)); }
  static std::set<Pixel> PixelsOf(int colour) {
    std::set<Pixel> out;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (Screen[y][x] == colour) out.insert({x, y});
    return out;
  }
  static std::set<Pixel> NonBlack() {
    std::set<Pixel> out;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (Screen[y][x] != 0) out.insert({x, y});
    return out;
  }
  static std::vector<uint8_t> Copy() { return std::vector<uint8_t>(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight); }
};

// The pixels of a line as the exact line says, rounded half up along the way from
// the end with the lower major coordinate, for lines of moderate length.
std::set<Pixel> ReferenceLine(long x1, long y1, long x2, long y2) {
  std::set<Pixel> out;
  const long adx = std::labs(x2 - x1), ady = std::labs(y2 - y1);
  const bool xMajor = adx >= ady;
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long da = xMajor ? adx : ady, db = xMajor ? ady : adx;
  const long sb = xMajor ? (y2 > y1) - (y2 < y1) : (x2 > x1) - (x2 < x1);
  for (long k = 0; k <= da; ++k) {
    const long m = da == 0 ? 0 : (2 * k * db + da) / (2 * da);
    const long x = xMajor ? x1 + k : x1 + sb * m;
    const long y = xMajor ? y1 + sb * m : y1 + k;
    if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) out.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return out;
}

TEST_F(GraphicsTest, InitGraphGivesABlackScreenAndTheStartingState) {
  ResetGraphics();
  std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(6));
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
  EXPECT_TRUE(GraphicsActive());
  EXPECT_TRUE(HeadlessDisplayOpen());
  EXPECT_EQ(NonBlack().size(), 0u);
  Line(10, 10, 12, 10);  // white lines
  Bar(20, 20, 21, 21);   // solid white fill
  EXPECT_EQ(PixelsOf(15), (std::set<Pixel>{{10, 10}, {11, 10}, {12, 10}, {20, 20}, {21, 20}, {20, 21}, {21, 21}}));
  const std::vector<std::string> expected = {"InitGraph 9 1", "Line 10 10 12 10", "Bar 20 20 21 21"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, LinesIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<Pixel> pixels;
  };
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {3, 7, 6, 7, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
      {9, 2, 9, 4, {{9, 2}, {9, 3}, {9, 4}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {10, 10, 8, 16, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {9, 14}, {8, 15}, {8, 16}}},
  };
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      Clear();
      if (reversed) Line(c.x2, c.y2, c.x1, c.y1);
      else Line(c.x1, c.y1, c.x2, c.y2);
      EXPECT_EQ(PixelsOf(15), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << (reversed ? " reversed" : "");
    }
  }
}

TEST_F(GraphicsTest, LinesAreClippedToTheScreenAndLoggedAsPassed) {
  Line(-10, 5, 700, 5);
  std::set<Pixel> row;
  for (int x = 0; x < ScreenWidth; ++x) row.insert({x, 5});
  EXPECT_EQ(PixelsOf(15), row);
  Clear();
  // Far outside on both ends: the diagonal through the top-left corner.
  Line(-1000000000, -1000000000, 1000000000, 1000000000);
  std::set<Pixel> diagonal;
  for (int k = 0; k < ScreenHeight; ++k) diagonal.insert({k, k});
  EXPECT_EQ(PixelsOf(15), diagonal);
  Clear();
  Line(-5, -5, -1, 400);  // wholly to the left
  Line(700, 100, 2000000000, -2000000000);
  EXPECT_EQ(NonBlack().size(), 0u);
  const std::vector<std::string> expected = {"Line -10 5 700 5", "Line -1000000000 -1000000000 1000000000 1000000000",
                                             "Line -5 -5 -1 400", "Line 700 100 2000000000 -2000000000"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, AChainOfLinesIsItsLineCallsOneByOne) {
  // Chains of 0 to 3000 points, past the 1024 segments after which the screen is
  // told again, many of them off the screen: the pixels and the log as of the Line
  // calls, and a change of the screen's count where anything was drawn.
  std::mt19937 random(20261223);
  for (size_t count : {0, 1, 2, 3, 1025, 3000}) {
    std::vector<LinePoint> points(count);
    for (LinePoint& p : points) p = {static_cast<int32_t>(random() % 800) - 80, static_cast<int32_t>(random() % 500) - 75};
    SetColor(static_cast<uint16_t>(1 + count % 15));
    Clear();
    CallLogClear();
    for (size_t i = 1; i < count; ++i) Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    const std::vector<uint8_t> pixels = Copy();
    const std::vector<std::string> log = CallLogLines();
    Clear();
    CallLogClear();
    const uint64_t generation = ScreenGeneration;
    Lines(points.data(), count);
    EXPECT_EQ(Copy(), pixels) << count << " points";
    EXPECT_EQ(CallLogLines(), log) << count << " points";
    EXPECT_EQ(ScreenGeneration != generation, count > 1) << count << " points";
  }
}

TEST_F(GraphicsTest, ALineHasTheSamePixelsFromEitherEndAndClipsExactly) {
  std::mt19937 random(20261222);
  auto coordinate = [&](int kind) -> int {
    switch (kind) {
      case 0: return std::uniform_int_distribution<int>(0, 639)(random);       // on the screen
      case 1: return std::uniform_int_distribution<int>(-3000, 3600)(random);  // well around it
      default: return std::uniform_int_distribution<int>(-2000000000, 2000000000)(random);
    }
  };
  for (int trial = 0; trial < 3000; ++trial) {
    const int kind = trial % 3;
    auto row = [&] { return static_cast<int>(static_cast<long long>(coordinate(kind)) * 350 / 640); };
    int x1 = coordinate(kind), y1 = row();
    int x2 = coordinate(kind), y2 = row();
    if (trial % 5 == 0) {  // short segments as the tracer draws them
      x2 = x1 + std::uniform_int_distribution<int>(-2, 2)(random);
      y2 = y1 + std::uniform_int_distribution<int>(-2, 2)(random);
    }
    Clear();
    Line(x1, y1, x2, y2);
    const std::set<Pixel> forward = PixelsOf(15);
    Clear();
    Line(x2, y2, x1, y1);
    const std::set<Pixel> backward = PixelsOf(15);
    ASSERT_EQ(forward, backward) << x1 << "," << y1 << " - " << x2 << "," << y2;
    if (kind < 2) {
      ASSERT_EQ(forward, ReferenceLine(x1, y1, x2, y2)) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
  }
}

TEST_F(GraphicsTest, LongClippedLinesMatchTheExactLineWhereTheyCrossTheScreen) {
  // A line from far away enters the screen where the exact line does.
  const long x1 = -700000, y1 = -306090, x2 = 900001, y2 = 394000;
  Line(x1, y1, x2, y2);
  const std::set<Pixel> drawn = PixelsOf(15);
  ASSERT_FALSE(drawn.empty());
  for (const Pixel& p : drawn) {
    // Each pixel lies within half a pixel of the exact line along the minor axis.
    const long double exactY = y1 + static_cast<long double>(p.first - x1) * (y2 - y1) / (x2 - x1);
    EXPECT_LE(std::abs(static_cast<double>(exactY - p.second)), 0.5) << p.first << "," << p.second;
  }
  // One pixel in every column the line crosses.
  std::set<int> columns;
  for (const Pixel& p : drawn) columns.insert(p.first);
  EXPECT_EQ(columns.size(), drawn.size());
}

TEST_F(GraphicsTest, BarFillsBothCornersInTheFillAndClips) {
  SetFillStyle(SolidFill, 12);
  Bar(10, 20, 13, 22);
  EXPECT_EQ(PixelsOf(12).size(), 12u);
  EXPECT_EQ(Screen[20][10], 12);
  EXPECT_EQ(Screen[22][13], 12);
  EXPECT_EQ(Screen[23][13], 0);
  EXPECT_EQ(Screen[22][14], 0);
  // Corners given the other way round fill the same pixels.
  Clear();
  Bar(13, 22, 10, 20);
  EXPECT_EQ(PixelsOf(12).size(), 12u);
  Clear();
  Bar(630, 340, 700, 400);
  EXPECT_EQ(PixelsOf(12).size(), 10u * 10u);
  // An empty fill paints the background.
  SetFillStyle(EmptyFill, 12);
  Bar(632, 342, 633, 343);
  EXPECT_EQ(PixelsOf(12).size(), 96u);
  EXPECT_EQ(Screen[342][632], 0);
  const std::vector<std::string> expected = {"SetFillStyle 1 12", "Bar 10 20 13 22", "Bar 13 22 10 20",
                                             "Bar 630 340 700 400", "SetFillStyle 0 12", "Bar 632 342 633 343"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, RectangleIsAnOutlineLoggedAsOneCall) {
  SetColor(7);
  Rectangle(20, 18, 40, 36);
  std::set<Pixel> outline;
  for (int x = 20; x <= 40; ++x) outline.insert({x, 18}), outline.insert({x, 36});
  for (int y = 18; y <= 36; ++y) outline.insert({20, y}), outline.insert({40, y});
  EXPECT_EQ(PixelsOf(7), outline);
  const std::vector<std::string> expected = {"SetColor 7", "Rectangle 20 18 40 36"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, ClearDeviceBlacksTheScreen) {
  Bar(0, 0, 639, 349);
  ClearDevice();
  EXPECT_EQ(NonBlack().size(), 0u);
  EXPECT_TRUE(CallLogLines().back() == "ClearDevice");
}

// The rows of a disc drawn at (cx, cy): for each row its leftmost and rightmost pixel.
struct DiscShape {
  int top = 1000, bottom = -1000, left = 1000, right = -1000;
};

DiscShape ShapeOf(const std::set<Pixel>& pixels) {
  DiscShape s;
  for (const Pixel& p : pixels) {
    s.left = std::min(s.left, p.first);
    s.right = std::max(s.right, p.first);
    s.top = std::min(s.top, p.second);
    s.bottom = std::max(s.bottom, p.second);
  }
  return s;
}

TEST_F(GraphicsTest, ChargeDiscsAreUniformSymmetricAndFlattenedByTheAspect) {
  // The vertical radius of the glyph of |q| = 1..4, counted in pixels: 4 x 0.7292
  // is 2.92, rounded to 3, and so on.
  const int verticalRadius[5] = {0, 3, 6, 9, 12};
  for (int q = 1; q <= 4; ++q) {
    Clear();
    const int cx = 200, cy = 180, r = 4 * q;
    SetColor(12);
    SetFillStyle(SolidFill, 12);
    PieSlice(cx, cy, 0, 360, r);
    const std::set<Pixel> disc = NonBlack();
    ASSERT_EQ(disc, PixelsOf(12)) << "one uniform colour";
    const DiscShape s = ShapeOf(disc);
    const int ry = verticalRadius[q];
    EXPECT_EQ(s.left, cx - r);
    EXPECT_EQ(s.right, cx + r);
    EXPECT_EQ(s.top, cy - ry);
    EXPECT_EQ(s.bottom, cy + ry);
    for (const Pixel& p : disc) {
      // Mirror images left-right and up-down.
      EXPECT_TRUE(disc.count({2 * cx - p.first, p.second})) << q;
      EXPECT_TRUE(disc.count({p.first, 2 * cy - p.second})) << q;
    }
    // No holes: every row is one run through the centre column.
    for (int y = s.top; y <= s.bottom; ++y) {
      int first = 1000, last = -1000, count = 0;
      for (int x = s.left; x <= s.right; ++x) {
        if (disc.count({x, y})) first = std::min(first, x), last = std::max(last, x), ++count;
      }
      EXPECT_EQ(count, last - first + 1) << "row " << y;
      EXPECT_LE(first, cx);
      EXPECT_GE(last, cx);
    }
  }
}

TEST_F(GraphicsTest, TheAspectMakesDiscsRoundOnAFourByThreePicture) {
  // 640 x 350 shown at 4:3: each pixel is (4/3) / (640/350) times as high as wide.
  const double pixelHeight = (4.0 / 3.0) / (640.0 / 350.0);
  EXPECT_NEAR(AspectRatio / 10000.0, pixelHeight, 0.001);
  SetFillStyle(SolidFill, 9);
  SetColor(9);
  PieSlice(320, 175, 0, 360, 100);
  const DiscShape s = ShapeOf(PixelsOf(9));
  const double shownWidth = (s.right - s.left + 1) * 1.0;
  const double shownHeight = (s.bottom - s.top + 1) / pixelHeight;
  EXPECT_NEAR(shownHeight / shownWidth, 1.0, 0.01);
}

TEST_F(GraphicsTest, TheDiscIsOutlinedInTheDrawingColourAndFilledInTheFill) {
  SetColor(15);
  SetFillStyle(SolidFill, 4);
  PieSlice(100, 100, 0, 360, 16);
  const std::set<Pixel> outline = PixelsOf(15), fill = PixelsOf(4);
  std::set<Pixel> disc = outline;
  disc.insert(fill.begin(), fill.end());
  ASSERT_FALSE(fill.empty());
  auto outside = [&](int x, int y) { return !disc.count({x, y}); };
  // An outline pixel touches the outside; a fill pixel does not.
  for (const Pixel& p : outline) {
    const int x = p.first, y = p.second;
    EXPECT_TRUE(outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1)) << x << "," << y;
  }
  for (const Pixel& p : fill) {
    const int x = p.first, y = p.second;
    EXPECT_FALSE(outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1)) << x << "," << y;
  }
  EXPECT_EQ(Screen[100][84], 15);
  EXPECT_EQ(Screen[100][116], 15);
  EXPECT_EQ(Screen[100][100], 4);
  // A whole disc has no radius drawn across it.
  EXPECT_EQ(Screen[100][110], 4);
  EXPECT_EQ(CallLogLines().back(), "PieSlice 100 100 0 360 16");
}

TEST_F(GraphicsTest, PieSlicesOfLessThanAFullTurnAreWedges) {
  SetColor(15);
  SetFillStyle(SolidFill, 2);
  PieSlice(300, 200, 0, 90, 40);
  for (const Pixel& p : NonBlack()) {
    // Only the upper right quarter, up and right of the centre.
    EXPECT_GE(p.first, 300);
    EXPECT_LE(p.second, 200);
  }
  EXPECT_EQ(Screen[190][310], 2);
  EXPECT_EQ(Screen[200][340], 15);
  EXPECT_EQ(Screen[171][300], 15);  // the top of the arc: 40 x 0.7292 = 29.2 rows up
  EXPECT_EQ(Screen[170][300], 0);
}

// Wedges of every kind of angle (the axes, 45 degrees, others, sweeps past 360 and
// backwards) and radius, pinned by the hash of the screen: the wedge test is integer
// arithmetic, so the pixels are the same on every processor.
TEST_F(GraphicsTest, WedgesOfManyAnglesHaveTheirPixels) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  const int angles[] = {0, 1, 30, 44, 45, 46, 89, 90, 135, 180, 200, 225, 270, 300, 315, 359, 360, 400, -45, -370};
  for (const int radius : {1, 2, 7, 16, 40, 101}) {
    for (const int start : angles) {
      for (const int end : angles) {
        Clear();
        SetColor(15);
        SetFillStyle(SolidFill, 2);
        PieSlice(320, 175, start, end, radius);
        for (int y = 0; y < ScreenHeight; ++y) {
          for (int x = 0; x < ScreenWidth; ++x) {
            if (Screen[y][x] == 0) continue;
            for (const uint64_t v : {uint64_t(x), uint64_t(y), uint64_t(Screen[y][x])}) hash = (hash ^ v) * 0x100000001b3ULL;
          }
        }
      }
    }
  }
  EXPECT_EQ(hash, 0x01e83e5c50ba680fULL);
}

TEST_F(GraphicsTest, DiscsAreClippedAtTheScreenEdges) {
  SetColor(14);
  SetFillStyle(SolidFill, 14);
  PieSlice(0, 0, 0, 360, 16);
  PieSlice(639, 349, 0, 360, 16);
  PieSlice(-100000, 50, 0, 360, 30000);
  EXPECT_EQ(Screen[0][0], 14);
  EXPECT_EQ(Screen[0][16], 14);
  EXPECT_EQ(Screen[349][639], 14);
  EXPECT_EQ(Screen[349][623], 14);
}

TEST_F(GraphicsTest, ImagesComeBackUnchanged) {
  for (int y = 30; y < 60; ++y)
    for (int x = 40; x < 90; ++x) Screen[y][x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  const std::vector<uint8_t> before = Copy();
  const uint16_t size = ImageSize(40, 30, 89, 59);
  EXPECT_EQ(size, 4 + 50 * 30);
  std::vector<uint8_t> block(size);
  GetImage(40, 30, 89, 59, block.data());
  SetFillStyle(SolidFill, 0);
  Bar(40, 30, 89, 59);
  PutImage(40, 30, block.data(), NormalPut);
  EXPECT_EQ(Copy(), before);
  // Put elsewhere, it is the same rectangle again.
  PutImage(200, 100, block.data(), NormalPut);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(Screen[100 + y][200 + x], Screen[30 + y][40 + x]);
  const std::vector<std::string> expected = {"GetImage 40 30 89 59", "SetFillStyle 1 0", "Bar 40 30 89 59",
                                             "PutImage 40 30", "PutImage 200 100"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, ImagesAreClippedAtTheScreenEdges) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) Screen[y][x] = static_cast<uint8_t>((x + 2 * y) % 15 + 1);
  const std::vector<uint8_t> before = Copy();
  // A rectangle reaching over the top-left corner comes back where it was.
  std::vector<uint8_t> corner(ImageSize(-5, -5, 4, 4));
  GetImage(-5, -5, 4, 4, corner.data());
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, 10, 10);
  PutImage(-5, -5, corner.data(), NormalPut);
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x) EXPECT_EQ(Screen[y][x], x <= 4 && y <= 4 ? before[y * ScreenWidth + x] : 0);
  // Put near the bottom-right corner, only what falls on the screen is drawn.
  std::vector<uint8_t> block(ImageSize(0, 0, 9, 9));
  GetImage(0, 0, 9, 9, block.data());
  PutImage(635, 345, block.data(), NormalPut);
  EXPECT_EQ(Screen[349][639], Screen[4][4]);
  PutImage(-20, -20, block.data(), NormalPut);  // wholly off: nothing happens
  PutImage(1000000, 1000000, block.data(), NormalPut);
  // A rectangle too large for a 16-bit size has none.
  EXPECT_EQ(ImageSize(0, 0, 639, 349), 0);
  EXPECT_EQ(ImageSize(9, 9, 0, 0), 4 + 100);
}

TEST_F(GraphicsTest, TheSavedRectangleIsRestoredAndItsBlockReleased) {
  for (int y = 120; y < 230; ++y)
    for (int x = 190; x < 470; ++x) Screen[y][x] = static_cast<uint8_t>((x ^ y) & 15);
  const std::vector<uint8_t> before = Copy();
  SaveRect(201, 132, 454, 217);
  EXPECT_EQ(SavedRect.size, ImageSize(201, 132, 454, 217));
  ASSERT_NE(SavedRect.block, nullptr);
  SetFillStyle(SolidFill, 7);
  Bar(201, 132, 439, 202);
  RestoreRect(201, 132);
  EXPECT_EQ(Copy(), before);
  EXPECT_EQ(SavedRect.block, nullptr);
  const std::vector<std::string> expected = {"GetImage 201 132 454 217", "SetFillStyle 1 7", "Bar 201 132 439 202",
                                             "PutImage 201 132"};
  EXPECT_EQ(CallLogLines(), expected);
  // Saving and restoring again and again holds no memory.
  SetHeapLimit(SavedRect.size + 10);
  for (int i = 0; i < 5; ++i) {
    SaveRect(201, 132, 454, 217);
    RestoreRect(201, 132);
  }
  EXPECT_EQ(Copy(), before);
}

TEST_F(GraphicsTest, TheSavedRectangleIsGivenBackOnceAndSavedOnceAtATime) {
  EXPECT_DEATH(RestoreRect(201, 132), "assertion failed: SavedRect.block != nullptr");
  SaveRect(201, 132, 454, 217);
  EXPECT_DEATH(SaveRect(150, 165, 505, 200), "assertion failed: SavedRect.block == nullptr");
  RestoreRect(201, 132);
  EXPECT_DEATH(RestoreRect(201, 132), "assertion failed: SavedRect.block != nullptr");
}

TEST_F(GraphicsTest, AnExhaustedHeapAtSaveEndsWithRuntimeError203) {
  SetHeapLimit(1000);
  EXPECT_EQ(ExitCodeOf([] { SaveRect(150, 165, 505, 200); }), 203);
  EXPECT_NE(TextScreenOutput().find("Runtime error 203 at "), std::string::npos);
}

TEST_F(GraphicsTest, CloseGraphKeepsTheLastPicture) {
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 9, 9);
  CloseGraph();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_FALSE(HeadlessDisplayOpen());
  EXPECT_EQ(Screen[5][5], 12);
  EXPECT_EQ(CallLogLines().back(), "CloseGraph");
}

// Every drawing operation, as the program may call it first.
const std::pair<const char*, void (*)()> DrawingOperations[] = {
    {"SetColor", [] { SetColor(9); }},
    {"SetFillStyle", [] { SetFillStyle(SolidFill, 15); }},
    {"Bar", [] { Bar(1, 1, 2, 2); }},
    {"Rectangle", [] { Rectangle(1, 1, 2, 2); }},
    {"Line", [] { Line(1, 1, 2, 2); }},
    {"PieSlice", [] { PieSlice(10, 10, 0, 360, 4); }},
    {"ClearDevice", [] { ClearDevice(); }},
    {"SetTextStyle", [] { SetTextStyle(SmallFont, HorizDir, 6); }},
    {"SetTextJustify", [] { SetTextJustify(CenterText, TopText); }},
    {"OutTextXY", [] { OutTextXY(0, 0, "A"); }},
    {"GetImage", [] { static uint8_t block[64]; GetImage(0, 0, 1, 1, block); }},
    {"PutImage", [] { static uint8_t block[8] = {0, 0, 0, 0, 5}; PutImage(0, 0, block, NormalPut); }},
};

TEST_F(GraphicsTest, WithoutGraphicsTheFirstDrawingOperationEndsTheProgram) {
  for (const auto& [name, operation] : DrawingOperations) {
    // Never started, and started without a display.
    for (bool tried : {false, true}) {
      ResetGraphics();
      ResetConsole();
      ResetHeadless();
      CallLogClear();
      std::fill(&Screen[0][0], &Screen[0][0] + ScreenWidth * ScreenHeight, uint8_t(3));
      if (tried) {
        HeadlessSetNoGraphics(true);
        int16_t driver = VGA, mode = VGAMed;
        InitGraph(driver, mode, "");
        EXPECT_FALSE(GraphicsActive());
      }
      EXPECT_EQ(ExitCodeOf(operation), 1) << name;
      EXPECT_EQ(TextScreenOutput(), "BGI Error: Graphics not initialized (use InitGraph)\n") << name;
      EXPECT_EQ(Screen[0][0], 3) << name << ": nothing drawn";
      ASSERT_FALSE(CallLogLines().empty());
      EXPECT_EQ(CallLogLines().back(), "Exit 1") << name;
    }
  }
}

TEST_F(GraphicsTest, TheFailedStartIsLoggedAndTheMessageGoesToTheTextScreenOnce) {
  ResetGraphics();
  CallLogClear();
  HeadlessSetNoGraphics(true);
  int16_t driver = VGA, mode = VGAMed;
  InitGraph(driver, mode, "");
  EXPECT_EQ(ExitCodeOf([] { SetColor(9); }), 1);
  const std::vector<std::string> expected = {"InitGraph 9 1", "SetColor 9", "Exit 1"};
  EXPECT_EQ(CallLogLines(), expected);
}

TEST_F(GraphicsTest, DrawingChangesTheScreenGeneration) {
  const uint64_t before = ScreenGeneration;
  Line(0, 0, 5, 5);
  const uint64_t afterLine = ScreenGeneration;
  EXPECT_GT(afterLine, before);
  Bar(0, 0, 1, 1);
  EXPECT_GT(ScreenGeneration, afterLine);
}

TEST_F(GraphicsTest, TheSnapshotIsThePictureInTheStandardPalette) {
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(40 * c, 0, 40 * c + 39, 349);
  }
  Line(0, 0, 639, 349);
  CloseGraph();  // the snapshot after the end still shows the picture
  const std::string path = testing::TempDir() + "graphics_snapshot.png";
  ASSERT_TRUE(WritePngSnapshot(path.c_str()));
  std::vector<uint8_t> pixels;
  std::string error;
  ASSERT_TRUE(ReadPngSnapshot(path, pixels, error)) << error;
  EXPECT_EQ(pixels, Copy());
  // Read independently, with the palette of the replay harness.
  std::vector<uint8_t> harness;
  ASSERT_TRUE(ReadSnapshotPng(path, harness, error)) << error;
  EXPECT_EQ(harness, Copy());
  std::remove(path.c_str());
  EXPECT_FALSE(WritePngSnapshot("/nonexistent-directory/snapshot.png"));
}

}  // namespace
