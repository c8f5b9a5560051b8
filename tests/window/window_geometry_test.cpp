// SPDX-License-Identifier: MIT
// Where the 640 x 350 screen lies in a window of any shape, the sharp scaling
// factors, and the pointer's way back from the window to screen pixels.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_backend.h"

namespace {

struct LetterboxCase {
  int width, height;
  PictureRect expected;
};

TEST(WindowGeometry, FillsTheWindowAtFourToThreeCentred) {
  const LetterboxCase cases[] = {
      {1280, 960, {0, 0, 1280, 960}},    // the default window, exactly 4:3
      {1400, 700, {233, 0, 933, 700}},   // wide: bands left and right
      {800, 1000, {0, 200, 800, 600}},   // tall: bands above and below
      {640, 350, {86, 0, 467, 350}},     // the screen's own size is wider than 4:3
      {2560, 1440, {320, 0, 1920, 1440}},
      {3, 1, {1, 0, 1, 1}},
  };
  for (const LetterboxCase& c : cases) {
    const PictureRect r = LetterboxRect(c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
    EXPECT_LE(r.x + r.w, c.width);
    EXPECT_LE(r.y + r.h, c.height);
  }
}

// The strip below the picture: as wide as the picture, 48 rows of its 350 at its
// scale; the picture keeps its 4:3 area and the two stay centred together.
TEST(WindowGeometry, TheStripLiesBelowThePictureAtItsScale) {
  struct Case {
    int width, height;
    PictureRect picture, strip;
  };
  const Case cases[] = {
      {1280, 1092, {0, 0, 1280, 960}, {0, 960, 1280, 132}},  // the default window
      {1400, 796, {233, 0, 933, 700}, {233, 700, 933, 96}},  // wide: bands left and right
      {800, 1000, {0, 159, 800, 600}, {0, 759, 800, 82}},    // tall: bands above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    PictureRect picture{}, strip{};
    LayoutRects(c.width, c.height, true, picture, strip);
    EXPECT_EQ(picture.x, c.picture.x);
    EXPECT_EQ(picture.y, c.picture.y);
    EXPECT_EQ(picture.w, c.picture.w);
    EXPECT_EQ(picture.h, c.picture.h);
    EXPECT_EQ(strip.x, c.strip.x);
    EXPECT_EQ(strip.y, c.strip.y);
    EXPECT_EQ(strip.w, c.strip.w);
    EXPECT_EQ(strip.h, c.strip.h);
    EXPECT_NEAR(picture.w * 3.0, picture.h * 4.0, 4.0) << "the picture keeps 4:3";
    EXPECT_LE(strip.y + strip.h, c.height);
  }
  // Hidden, the picture takes the whole window as before.
  PictureRect picture{}, strip{};
  LayoutRects(1280, 960, false, picture, strip);
  EXPECT_EQ(picture.h, 960);
  EXPECT_EQ(strip.h, 0);
}

TEST(WindowGeometry, EmptyDrawableGivesAUsableRectangle) {
  const PictureRect r = LetterboxRect(0, 0);
  EXPECT_GE(r.w, 1);
  EXPECT_GE(r.h, 1);
}

TEST(WindowGeometry, SharpStepIsTheSmallestIntegerMultipleThatCovers) {
  struct Case {
    PictureRect rect;
    int maxTexture, kx, ky;
  };
  const Case cases[] = {
      {{0, 0, 1280, 960}, 16384, 2, 3},  // 2 x 3 = 1280 x 1050, then down to 960
      {{0, 0, 640, 480}, 16384, 1, 2},
      {{0, 0, 640, 350}, 16384, 1, 1},   // one to one: no linear step at all
      {{0, 0, 2880, 2160}, 16384, 5, 7},
      {{0, 0, 2880, 2160}, 2048, 3, 5},  // held inside the renderer's largest texture
      {{0, 0, 200, 150}, 0, 1, 1},       // smaller than the screen: never below 1
  };
  for (const Case& c : cases) {
    int kx = 0, ky = 0;
    SharpScaleFactors(c.rect, c.maxTexture, kx, ky);
    SCOPED_TRACE(testing::Message() << c.rect.w << " x " << c.rect.h << " max " << c.maxTexture);
    EXPECT_EQ(kx, c.kx);
    EXPECT_EQ(ky, c.ky);
  }
}

TEST(WindowGeometry, PointerMapsBackToTheScreenPixelUnderIt) {
  const PictureRect r = LetterboxRect(1400, 700);  // 933 x 700 at x 233
  // The centre of every screen pixel, as drawn, maps back to that pixel.
  for (int sy = 0; sy < 350; sy += 7) {
    for (int sx = 0; sx < 640; sx += 9) {
      const double px = r.x + (sx + 0.5) * r.w / 640.0;
      const double py = r.y + (sy + 0.5) * r.h / 350.0;
      int x = -1, y = -1;
      DrawableToScreen(r, px, py, x, y);
      ASSERT_EQ(x, sx);
      ASSERT_EQ(y, sy);
    }
  }
}

TEST(WindowGeometry, PointerOutsideThePictureIsClampedToItsEdges) {
  const PictureRect r = LetterboxRect(1400, 700);
  struct Case {
    double px, py;
    int x, y;
  };
  const Case cases[] = {
      {0, 0, 0, 0},             // in the band left of the picture
      {1399, 699, 639, 349},    // in the band right of it, bottom corner
      {-500, 350, 0, 175},      // outside the window, left (button held)
      {5000, -300, 639, 0},     // outside, right and above
      {233 + 932.9, 699.9, 639, 349},
      {233, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    DrawableToScreen(r, c.px, c.py, x, y);
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
