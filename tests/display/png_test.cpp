/*
 * Checks that pictures survive being turned into PNG and read back, whether plain, scaled up,
 * reshaped for a display or rendered from a console, and that failures are reported. Files go into
 * a temporary folder that the fixture makes before each test and removes afterwards. The usual
 * path is to write or encode a picture, load it with ReadPng and compare the pixel bytes.
 * ReadHeader asks libpng directly for the bit depth and colour type, which a comparison of pixels
 * would not reveal.
 */
#include "display/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/machine.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// A 3 x 2 picture with a different colour in every pixel.
Picture SmallPicture() {
  Picture picture;
  picture.width = 3;
  picture.height = 2;
  // The last pixel has three different channel values, so a mix-up of the channel order cannot go
  // unseen.
  picture.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 17, 34, 51};
  return picture;
}

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's gtest seed with the test's name, so tests of this fixture
    // running side by side do not share files.
    dir_ = fs::temp_directory_path() /
           ("kx_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Reads the file with libpng's classic interface, independently of ReadPng.
struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
};
Header ReadHeader(const std::string& path) {
  Header header;
  FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened gives the zeroed header, which then fails the caller's
  // comparisons.
  if (!file) return header;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value. The reads are then skipped,
  // and the clean-up below still runs.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bit_depth, &header.colour_type,
                 nullptr, nullptr, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return header;
}

// A picture of `count` different colours in each row: the second row the same as the first,
// the third in the other order.
Picture ColoursPicture(int count) {
  Picture picture;
  picture.width = count;
  picture.height = 3;
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < count; ++x) {
      const int colour = row < 2 ? x : count - 1 - x;
      // The colour number is split over red and green so that counts above 256 stay distinct: 0
      // gives (0, 0, 255) and 256 gives (0, 1, 255).
      picture.rgb.push_back(static_cast<uint8_t>(colour & 255));
      picture.rgb.push_back(static_cast<uint8_t>(colour >> 8));
      picture.rgb.push_back(static_cast<uint8_t>(255 - (colour & 255)));
    }
  }
  return picture;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  // Binary mode keeps the bytes free of newline translation, which would spoil the comparison with
  // EncodePng on some platforms.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture of at most 256 colours is written with a palette in as few bits as hold its
// colours, a larger one as RGB; either reads back pixel for pixel, and the file is what
// EncodePng gives.
TEST_F(PngTest, WritesAPaletteFileWhenTheColoursFitAndRgbElse) {
  struct Case {
    int colours;
    int bit_depth;
    int colour_type;
  };
  // The counts sit on both sides of the limits: 2 colours still fit 1 bit and 3 need 2. Beyond 16
  // the depth goes from 4 straight to 8, since PNG palettes have no depth between, and 257 is the
  // first count too large for a palette.
  const Case cases[] = {
      {1, 1, PNG_COLOR_TYPE_PALETTE},   {2, 1, PNG_COLOR_TYPE_PALETTE},
      {3, 2, PNG_COLOR_TYPE_PALETTE},   {16, 4, PNG_COLOR_TYPE_PALETTE},
      {17, 8, PNG_COLOR_TYPE_PALETTE},  {64, 8, PNG_COLOR_TYPE_PALETTE},
      {256, 8, PNG_COLOR_TYPE_PALETTE}, {257, 8, PNG_COLOR_TYPE_RGB},
      {1000, 8, PNG_COLOR_TYPE_RGB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    const Picture picture = ColoursPicture(c.colours);
    // Every case writes to the same path, so each write must also replace the file of the case
    // before.
    const std::string path = PathOf("colours.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, picture, &error)) << error;
    const Header header = ReadHeader(path);
    EXPECT_EQ(header.width, static_cast<png_uint_32>(c.colours));
    EXPECT_EQ(header.height, 3u);
    EXPECT_EQ(header.bit_depth, c.bit_depth);
    EXPECT_EQ(header.colour_type, c.colour_type);
    Picture back;
    ASSERT_TRUE(ReadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, c.colours);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgb, picture.rgb);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(picture, bytes, &error)) << error;
    EXPECT_EQ(bytes, FileBytes(path));
  }
}

TEST_F(PngTest, ScaledPictureTurnsEveryPixelIntoASquare) {
  const std::string path = PathOf("scaled.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, SmallPicture(), &error, 3)) << error;
  Picture back;
  ASSERT_TRUE(ReadPng(path, back, &error)) << error;
  ASSERT_EQ(back.width, 9);
  ASSERT_EQ(back.height, 6);
  const Picture small = SmallPicture();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        // Pixel (x, y) must come from (x / 3, y / 3) of the small picture; for instance (7, 4)
        // comes from (2, 1).
        EXPECT_EQ(back.rgb[static_cast<std::size_t>((y * 9 + x) * 3 + channel)],
                  small.rgb[static_cast<std::size_t>(((y / 3) * 3 + x / 3) * 3 + channel)])
            << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ScalePicture(small, 1).rgb, small.rgb);
  // A factor of 0 must leave the width at 3 rather than give an empty picture.
  EXPECT_EQ(ScalePicture(small, 0).width, 3);
}

// A shaped PNG holds exactly the picture ShapeForDisplay makes, whatever the shape, the
// number of colours (and so the bits a pixel) and a last byte of a row only partly filled.
TEST_F(PngTest, ShapedFileHoldsThePictureShapeForDisplayMakes) {
  struct Case {
    int colours;
    int width;
    int height;
  };
  // The source is always 3 rows high, so the cases both enlarge and shrink it. The odd widths
  // leave part of a row's last byte unused: 3 colours at 2 bits over 13 pixels take 26 bits, three
  // bytes and 2 bits of a fourth.
  const Case cases[] = {
      {2, 7, 5},     {3, 13, 9},   {16, 31, 7},  {16, 3, 2},   {17, 41, 4},
      {64, 150, 10}, {300, 90, 7}, {5, 2, 1},    {16, 1000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours at " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    const Picture picture = ColoursPicture(c.colours);
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeShapedPng(picture, c.width, c.height, bytes, &error)) << error;
    const std::string path = PathOf("shaped.png");
    {
      // The inner block closes the stream, and so flushes it, before ReadPng opens the file.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    Picture back;
    ASSERT_TRUE(ReadPng(path, back, &error)) << error;
    const Picture shaped = ShapeForDisplay(picture, c.width, c.height);
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_EQ(back.rgb, shaped.rgb);
  }
  // Starting with old content shows that a failed encode empties the output instead of leaving
  // stale bytes.
  std::vector<uint8_t> bytes{1, 2, 3};
  std::string error;
  EXPECT_FALSE(EncodeShapedPng(SmallPicture(), 0, 5, bytes, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(bytes.empty());
}

TEST_F(PngTest, RenderedScreenSurvivesTheRoundTrip) {
  Console con;
  con.SetColors(14, 1);
  con.PutText("Kelvorantix");
  Picture picture;
  RenderScreen(con, true, picture);
  const std::string path = PathOf("screen.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, picture, &error)) << error;
  Picture back;
  ASSERT_TRUE(ReadPng(path, back, &error)) << error;
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 350);
  EXPECT_EQ(back.rgb, picture.rgb);
  // Text colours come from a set of 16, so a rendered text screen is well within the palette
  // limit.
  EXPECT_EQ(ReadHeader(path).colour_type, PNG_COLOR_TYPE_PALETTE);
}

TEST_F(PngTest, FailuresAreReportedAndLeaveNoFile) {
  std::string error;
  const std::string missing_dir = PathOf("no/such/dir/x.png");
  EXPECT_FALSE(WritePng(missing_dir, SmallPicture(), &error));
  // The message has to name the file that could not be written.
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing_dir));

  Picture broken = SmallPicture();
  // One byte short: 3 x 2 pixels need 18 bytes and 17 are left.
  broken.rgb.pop_back();
  // Cleared so that the message of the earlier failure cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(WritePng(PathOf("broken.png"), broken, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(PathOf("broken.png")));
  // A failing write must also cope with a caller that passes no error string.
  EXPECT_FALSE(WritePng(PathOf("empty.png"), Picture{}, nullptr));

  const std::string not_png = PathOf("text.png");
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // ReadPng looks at it.
  std::ofstream(not_png) << "not a picture";
  Picture back;
  error.clear();
  EXPECT_FALSE(ReadPng(not_png, back, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadPng(PathOf("absent.png"), back, &error));
}

}  // namespace
}  // namespace kx
