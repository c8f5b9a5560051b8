// SPDX-License-Identifier: MIT
// The record of the picture beside the screen, and the pictures written from it
// and from the screen: what a primitive becomes, the pop-ups' cuts, the slide copy.
#include "platform/picture_record.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png_snapshot.h"
#include "platform/saved_rect.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/vector_picture.h"
#include "tests/platform_fixture.h"

namespace {

class PictureRecordTest : public GraphicsPlatformTest {
 protected:
  void SetUp() override {
    GraphicsPlatformTest::SetUp();
    PictureRecordStart();
  }
  void TearDown() override {
    PictureRecordStop();
    GraphicsPlatformTest::TearDown();
  }
  static const std::vector<PicturePrimitive>& Items() { return PictureRecord().items; }
  static std::string Path(const std::string& name) {
    const auto dir = std::filesystem::path(FIELDLINES_BINARY_DIR) / "picture_record_test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(PictureRecordTest, SegmentsEndToEndMakeOnePolylineOtherDrawingItsOwnPrimitive) {
  SetColor(15);
  Line(10, 10, 12, 11);
  Line(12, 11, 15, 11);  // continues the last one
  Line(15, 11, 15, 20);
  Line(40, 40, 41, 41);  // starts elsewhere
  SetColor(14);
  Line(41, 41, 50, 41);  // same place, other colour
  SetFillStyle(SolidFill, 7);
  Bar(60, 60, 50, 50);
  PieSlice(100, 100, 0, 360, 8);
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(200, 200, "AB");
  ASSERT_EQ(Items().size(), 6u);
  EXPECT_EQ(Items()[0].kind, PicturePrimitive::Lines);
  EXPECT_EQ(Items()[0].count, 4u);
  EXPECT_EQ(Items()[1].count, 2u);
  EXPECT_EQ(Items()[2].color, 14);
  EXPECT_EQ(Items()[3].kind, PicturePrimitive::Bar);
  EXPECT_EQ(Items()[3].a, 50);  // corners in order
  EXPECT_EQ(Items()[3].d, 60);
  EXPECT_EQ(Items()[4].kind, PicturePrimitive::Pie);
  EXPECT_EQ(Items()[4].c, 8);
  EXPECT_EQ(Items()[4].d, (8 * AspectRatio + 5000) / 10000);
  EXPECT_EQ(Items()[5].kind, PicturePrimitive::Text);
  EXPECT_GT(Items()[5].count, 4u);
  // The log is the program's calls only.
  EXPECT_EQ(CallLogLines().front(), "SetColor 15");
  ClearDevice();
  EXPECT_TRUE(Items().empty());
  EXPECT_TRUE(PictureRecord().points.empty());
}

TEST_F(PictureRecordTest, APopUpPutBackCutsWhatWasDrawnOverIt) {
  SetColor(15);
  Line(0, 100, 639, 100);
  SaveRect(200, 80, 300, 120);
  SetFillStyle(SolidFill, 7);
  Bar(200, 80, 300, 120);
  Line(250, 0, 250, 349);  // drawn while the pop-up is up, reaching out of it
  RestoreRect(200, 80);
  Line(0, 110, 639, 110);
  ASSERT_EQ(PictureRecord().cuts.size(), 1u);
  const PictureCut& cut = PictureRecord().cuts[0];
  EXPECT_EQ(cut.from, 1u);
  EXPECT_EQ(cut.to, 3u);  // the bar and the vertical line, not the line after
  EXPECT_EQ(cut.x1, 200);
  EXPECT_EQ(cut.y2, 120);
  EXPECT_EQ(Screen[100][250], 15);  // the screen agrees: the line under the pop-up is back
  EXPECT_EQ(Screen[90][250], 0);
  EXPECT_EQ(Screen[10][250], 15);
  const std::string svg = Path("cut.svg");
  std::string error;
  ASSERT_TRUE(WriteVectorPicture(svg, VectorFormat::Svg, true, error)) << error;
  EXPECT_NE(Read(svg).find("<clipPath"), std::string::npos);
  EXPECT_EQ(Read(svg).find("<image"), std::string::npos);
}

TEST_F(PictureRecordTest, PixelsThatNoPrimitiveDescribeAreKeptAsAnImage) {
  SetColor(12);
  Line(0, 0, 20, 20);
  // A block put back elsewhere than it came from, a patterned fill, a console cell.
  std::vector<uint8_t> block(ImageSize(0, 0, 20, 20));
  GetImage(0, 0, 20, 20, block.data());
  PutImage(100, 100, block.data(), NormalPut);
  SetFillStyle(3, 9);
  Bar(300, 300, 310, 305);
  ASSERT_EQ(Items().size(), 3u);
  EXPECT_EQ(Items()[1].kind, PicturePrimitive::Image);
  EXPECT_EQ(Items()[1].a, 100);
  EXPECT_EQ(Items()[1].d, 120);
  EXPECT_EQ(Items()[1].count, 21u * 21u);
  EXPECT_EQ(PictureRecord().pixels[Items()[1].first + 21 * 5 + 5], 12);
  EXPECT_EQ(Items()[2].kind, PicturePrimitive::Image);
  EXPECT_TRUE(PictureRecord().cuts.empty());
  const std::string svg = Path("image.svg");
  std::string error;
  ASSERT_TRUE(WriteVectorPicture(svg, VectorFormat::Svg, true, error)) << error;
  EXPECT_NE(Read(svg).find("<image"), std::string::npos);
  // Not writing over a file unless asked.
  EXPECT_FALSE(WriteVectorPicture(svg, VectorFormat::Svg, false, error));
  EXPECT_EQ(error, "cannot write: File exists");
}

TEST_F(PictureRecordTest, NothingIsRecordedWhenNotAsked) {
  PictureRecordStop();
  SetColor(15);
  Line(0, 0, 10, 10);
  EXPECT_TRUE(Items().empty());
}

TEST_F(PictureRecordTest, TheSlideCopyIsTheScreenAtFourByThreeSharp) {
  // Rows of single colours: a slide row is one screen row or a blend of two neighbours.
  for (int y = 0; y < ScreenHeight; ++y) {
    SetColor(static_cast<uint16_t>(y % 16));
    Line(0, y, ScreenWidth - 1, y);
  }
  const std::string path = Path("slide.png");
  std::remove(path.c_str());
  std::string error;
  ASSERT_TRUE(WriteSlidePng(path, false, error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  ASSERT_EQ(image.width, 1920u);
  ASSERT_EQ(image.height, 1440u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  auto at = [&](int x, int y, int k) { return rgb[3 * (static_cast<size_t>(y) * 1920 + x) + k]; };
  for (int y = 0; y < 1440; ++y) {
    // The screen rows this slide row covers: [y * 350 / 1440, (y + 1) * 350 / 1440).
    const int r0 = y * 350 / 1440, r1 = std::min(((y + 1) * 350 - 1) / 1440, 349);
    for (int k = 0; k < 3; ++k) {
      const int a = (Palette[r0 % 16] >> (16 - 8 * k)) & 0xFF, b = (Palette[r1 % 16] >> (16 - 8 * k)) & 0xFF;
      ASSERT_GE(at(0, y, k), std::min(a, b)) << y;
      ASSERT_LE(at(0, y, k), std::max(a, b)) << y;
      ASSERT_EQ(at(1919, y, k), at(0, y, k)) << y;  // every pixel of a row alike
    }
  }
  // Row 0 of the screen alone: black, four slide rows deep.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(at(100, y, 0), 0);
  // The exact screen PNG is what --snapshot writes; it too refuses to overwrite.
  EXPECT_FALSE(WriteSlidePng(path, false, error));
  EXPECT_EQ(error, "cannot write: File exists");
}

}  // namespace
