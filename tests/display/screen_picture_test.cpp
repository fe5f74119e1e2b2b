/*
 * Renders a console's screen to a picture and compares it with the display's own rendering, both
 * in memory and after a round trip through a PNG file. A shape case gives the screen mode, the
 * aspect and the expected size; the fixture makes a directory named after the case before the test
 * and removes it afterwards. A separate test saves into a directory that does not exist and
 * expects an error text and no file.
 */
#include "display/screen_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/png.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

struct ShapeCase {
  std::string name;
  int16_t mode;
  PictureAspect aspect;
  int width;
  int height;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

class ScreenPictureShapes : public ::testing::TestWithParam<ShapeCase> {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("kx_screen_picture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + GetParam().name);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A screen with text and, in the graphics modes, a filled box: the picture is the one the
// display draws, at the native size or stretched to 4:3, and the saved file reads back
// exactly.
TEST_P(ScreenPictureShapes, IsTheDisplaysPictureAndSavesExactly) {
  const ShapeCase& c = GetParam();
  Console con;
  con.SetScreenMode(c.mode);
  // Text mode gets a blue background, the graphics modes a black one.
  con.SetColors(14, c.mode == 0 ? 1 : 0);
  con.LocateCursor(2, 3);
  con.PutText("Seen");
  if (c.mode != 0) con.FillBox(100, 100, 200, 150, 4);

  Picture native;
  // The blink phase comes from the console's own frame count, so the expected picture and
  // ScreenPicture describe the same moment.
  RenderScreen(con, BlinkVisible(con.frame_count()), native);
  // For kDisplay the expected picture is stretched, so 640 by 350 text and 640 by 200 graphics
  // both become 640 by 480.
  const Picture expected =
      c.aspect == PictureAspect::kNative ? native : ShapeForDisplay(native, 640, 480);
  const Picture picture = ScreenPicture(con, c.aspect);
  EXPECT_EQ(picture.width, c.width);
  EXPECT_EQ(picture.height, c.height);
  EXPECT_EQ(picture.rgb, expected.rgb);

  const std::string path = (dir_ / "screen.png").string();
  std::string error;
  // ASSERT stops here on a failed save, so the read below does not report a second, misleading
  // error.
  ASSERT_TRUE(SaveScreenPng(con, path, c.aspect, &error)) << error;
  Picture read;
  ASSERT_TRUE(ReadPng(path, read, &error)) << error;
  EXPECT_EQ(read.width, c.width);
  EXPECT_EQ(read.height, c.height);
  EXPECT_EQ(read.rgb, expected.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenPictureShapes,
    ::testing::Values(ShapeCase{"TextNative", 0, PictureAspect::kNative, 640, 350},
                      ShapeCase{"TextDisplay", 0, PictureAspect::kDisplay, 640, 480},
                      ShapeCase{"Mode8Native", 8, PictureAspect::kNative, 640, 200},
                      ShapeCase{"Mode8Display", 8, PictureAspect::kDisplay, 640, 480},
                      ShapeCase{"Mode9Native", 9, PictureAspect::kNative, 640, 350}),
    [](const auto& info) { return info.param.name; });

TEST(SaveScreenPng, AFileThatCannotBeWrittenIsToldAndLeftAbsent) {
  Console con;
  // The missing parent directory is what makes the save fail.
  const fs::path path = fs::temp_directory_path() / "kx_no_such_dir_for_screen" / "s.png";
  std::string error;
  EXPECT_FALSE(SaveScreenPng(con, path.string(), PictureAspect::kNative, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace kx
