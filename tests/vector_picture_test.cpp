// SPDX-License-Identifier: MIT
// The vector drawing of a picture (fieldlines-replay --svg), rasterized by a real
// SVG renderer (librsvg's rsvg-convert), against the runner's PNG of the same screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app_session.h"

namespace {

using namespace session;

constexpr uint32_t Colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Source(const std::string& relative) { return std::string(FIELDLINES_SOURCE_DIR) + "/" + relative; }

// A picture, its PNG and its drawing rasterized at the screen's 640 x 350.
struct Drawn {
  Session run;
  std::string svg;
  std::vector<uint8_t> raster;  // RGB
};

Drawn Draw(const std::string& script, const std::vector<std::string>& arguments = {},
           std::vector<std::string> options = {}) {
  Drawn d;
  const std::string dir = std::string(FIELDLINES_BINARY_DIR) + "/vector_picture_test";
  std::filesystem::create_directories(dir);
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string svg = dir + "/" + name + ".svg", png = dir + "/" + name + ".png";
  ReplayOptions replay;
  options.insert(options.end(), {"--svg", svg});
  replay.rawOptions = options;
  d.run = RunReplay(script, arguments, replay);
  d.svg = ReadText(svg);
  // Without keeping the aspect ratio the 4:3 drawing comes back to the screen's pixels.
  const std::string command = "rsvg-convert -w 640 -h 350 -b black -o '" + png + "' '" + svg + "'";
  if (std::system(command.c_str()) != 0) return d;
  std::string error;
  if (!ReadRgbPng(png, d.raster, error)) d.raster.clear();
  return d;
}

int Distance(uint32_t colour, const uint8_t* rgb) {
  int worst = 0;
  for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(static_cast<int>((colour >> (16 - 8 * k)) & 0xFF) - rgb[k]));
  return worst;
}

// Screen pixels drawn (not background) with no pixel of their colour within one
// pixel of the drawing, and drawing pixels clearly drawn with no screen pixel of
// their colour within one pixel: the anti-aliased edges of a line count as the line.
struct Mismatch {
  int missing = 0, stray = 0;
  std::string first;
};
Mismatch Compare(const Drawn& d, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 349) {
  constexpr int Near = 100;  // a part-covered pixel of a line is still near its colour
  Mismatch m;
  auto at = [&](int x, int y) { return &d.raster[3 * (static_cast<size_t>(y) * 640 + x)]; };
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int index = d.run.Pixel(x, y);
      bool found = index == 0;
      bool explained = Distance(0, at(x, y)) < 160;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u < 0 || u > 639 || v < 0 || v > 349) continue;
          found = found || Distance(Colours[index], at(u, v)) <= Near;
          const int there = d.run.Pixel(u, v);
          explained = explained || (there != 0 && Distance(Colours[there], at(x, y)) <= Near + 60);
        }
      }
      if (!found && m.first.empty()) m.first = "missing at " + std::to_string(x) + " " + std::to_string(y);
      if (!explained && m.first.empty()) m.first = "stray at " + std::to_string(x) + " " + std::to_string(y);
      m.missing += !found;
      m.stray += !explained;
    }
  }
  return m;
}

void ExpectSamePicture(const Drawn& d) {
  ASSERT_TRUE(d.run.hasSnapshot) << d.run.err;
  ASSERT_EQ(d.raster.size(), 640u * 350 * 3) << "no raster of the drawing";
  // Every line, glyph and text a path: nothing copied as pixels.
  EXPECT_NE(d.svg.find("<path"), std::string::npos);
  EXPECT_EQ(d.svg.find("<image"), std::string::npos);
  const Mismatch m = Compare(d);
  EXPECT_EQ(m.missing, 0) << m.first;
  EXPECT_EQ(m.stray, 0) << m.first;
}

// Drawing pixels of colour c in the box where the screen has nothing drawn within a
// pixel (a part-covered white line may look grey, but it lies beside its line).
int TraceOf(const Drawn& d, int c, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Distance(Colours[c], &d.raster[3 * (static_cast<size_t>(y) * 640 + x)]) > 40) continue;
      bool drawn = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) drawn = drawn || d.run.Pixel(x + dx, y + dy) > 0;
      n += !drawn;
    }
  }
  return n;
}

TEST(VectorPicture, TheExamplePictureWithItsClosedMenus) {
  const Drawn d = Draw(ReadText(Source("tests/scripts/picture.txt")));
  ASSERT_EQ(d.run.status, 3) << d.run.err;
  ASSERT_EQ(d.run.CountLog(MenuRestore), 2);  // two menus were shown and closed over the lines
  ExpectSamePicture(d);
  // Recording changes neither the draw log nor the screen.
  const Session plain = RunReplay(ReadText(Source("tests/scripts/picture.txt")));
  EXPECT_EQ(plain.log, d.run.log);
  EXPECT_EQ(plain.pixels, d.run.pixels);
  EXPECT_EQ(TraceOf(d, 7, 201, 132, 454, 217), 0);  // the menu's grey box
  EXPECT_EQ(TraceOf(d, 9, 201, 132, 454, 217), 0);  // its light blue items
}

TEST(VectorPicture, TheExampleSetupsPictures) {
  // Each example with its fan, a field line and an equipotential line, the menu
  // opened and closed over them twice.
  for (const char* name : {"dipole", "like_charges", "quadrupole", "capacitor"}) {
    SCOPED_TRACE(name);
    const Drawn d = Draw(Start + MenuButton + Pick(2) + Click(100, 60, 1) + MenuButton + Pick(3) + Click(330, 190, 1),
                         {}, {"--load", Source("data/examples/" + std::string(name) + ".fieldlines")});
    ASSERT_EQ(d.run.status, 3) << d.run.err;
    ASSERT_EQ(d.run.CountLog(MenuRestore), 2);
    ExpectSamePicture(d);
    EXPECT_EQ(TraceOf(d, 7, 201, 132, 454, 217), 0);
    EXPECT_EQ(TraceOf(d, 9, 201, 132, 454, 217), 0);
  }
}

TEST(VectorPicture, AClosedPasswordPromptLeavesNoTrace) {
  // The fan, then a refused equipotential mode: its prompt opens over the lines and
  // closes with the siren; field lines again with the password keep the picture.
  const Drawn d = Draw(Start + PlaceCharge(8, 8, 2) + PlaceCharge(22, 12, -1) + MenuButton + Pick(2) +
                           "type abc\n" + Mouse(320, 300, 0) + MenuButton + Pick(3) + "type x\n" + Pick(2) + "type abc\n" +
                           Mouse(320, 300, 0),
                       {"abc"});
  ASSERT_EQ(d.run.CountLog(PromptRestore), 3) << d.run.err;
  ASSERT_EQ(d.run.CountLog("ClearDevice"), 2);  // the editor and the first field lines only
  ExpectSamePicture(d);
  EXPECT_EQ(TraceOf(d, 7, 150, 165, 505, 200), 0);
  EXPECT_EQ(TraceOf(d, 4, 150, 165, 505, 200), 0);  // "Пароль: " in red
}

TEST(VectorPicture, TheTitleScreenAndTheEditor) {
  // The frame, the stroke-font title and credits, then the editor's grid and header.
  Drawn title = Draw("");
  ExpectSamePicture(title);
  Drawn editor = Draw(ReadText(Source("tests/scripts/editor.txt")));
  ExpectSamePicture(editor);
  Drawn password = Draw(ReadText(Source("tests/scripts/password.txt")), {"abc"});
  ExpectSamePicture(password);
}

TEST(VectorPicture, APdfToo) {
  const std::string dir = std::string(FIELDLINES_BINARY_DIR) + "/vector_picture_test";
  std::filesystem::create_directories(dir);
  ReplayOptions replay;
  replay.rawOptions = {"--svg", dir + "/picture.pdf"};
  const Session run = RunReplay(ReadText(Source("tests/scripts/picture.txt")), {}, replay);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(ReadText(dir + "/picture.pdf").rfind("%PDF-", 0), 0u);
}

TEST(VectorPicture, ABadDrawingPathIsRefusedBeforeTheRun) {
  ReplayOptions replay;
  replay.rawOptions = {"--svg", "/nonexistent-directory/picture.svg"};
  Session run = RunReplay("key enter\n", {}, replay);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot write drawing '/nonexistent-directory/picture.svg'"), std::string::npos) << run.err;
  replay.rawOptions = {"--svg", std::string(FIELDLINES_BINARY_DIR) + "/picture.png"};
  run = RunReplay("key enter\n", {}, replay);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--svg writes a .svg or .pdf file"), std::string::npos) << run.err;
  EXPECT_TRUE(run.log.empty());
}

}  // namespace
