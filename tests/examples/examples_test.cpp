// The examples, run as programs: each shows what it says it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/png.h"
#include "support/process.h"

namespace kx {
namespace {

// The same greeting colour is expected at three depths: as a 16-colour code, as an index into the
// 256-colour palette and as red, green and blue values.
struct DepthCase {
  std::string name;
  std::string argument;
  std::string yellow;  // the SGR of the greeting's colour
};

void PrintTo(const DepthCase& c, std::ostream* out) {
  *out << c.name;
}

class CentredBox : public ::testing::TestWithParam<DepthCase> {};

TEST_P(CentredBox, PrintsTheScreenInTheColoursAsked) {
  const test::ProcessResult run = test::RunProgram(KX_CENTRED_BOX, {GetParam().argument}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // One line feed for each of the screen's 25 rows, the last one included.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
  const std::size_t greeting = run.out.find("Hello from Kelvorantix Effects");
  ASSERT_NE(greeting, std::string::npos);
  const std::string before = run.out.substr(0, greeting);
  // The last escape sequence before the greeting is the one that colours it. The text from that
  // escape up to the greeting must be the SGR alone, so any character printed in between fails the
  // check too.
  EXPECT_EQ(before.substr(before.rfind('\x1b')), "\x1b[" + GetParam().yellow + "m");
  EXPECT_NE(run.out.find("Welcome"), std::string::npos);
  EXPECT_NE(run.out.find("\u2554"), std::string::npos);  // the double frame's corner
}

INSTANTIATE_TEST_SUITE_P(Depths, CentredBox,
                         ::testing::Values(DepthCase{"Ansi16", "16", "93"},
                                           DepthCase{"Xterm256", "256", "38;5;227"},
                                           DepthCase{"TrueColour", "24", "38;2;255;255;85"}),
                         [](const auto& info) { return info.param.name; });

// The middle line includes its line feed, and in the coloured case the SGR sequences and the final
// reset as well.
struct BannerCase {
  std::string name;
  std::vector<std::string> args;
  std::string middle;  // the banner's middle line
};

void PrintTo(const BannerCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8Banner : public ::testing::TestWithParam<BannerCase> {};

// UTF-8 in, the code page's glyphs out, '?' for what it lacks; three lines, nothing after.
TEST_P(Utf8Banner, FramesTheTextInItsGlyphs) {
  const test::ProcessResult run = test::RunProgram(KX_UTF8_BANNER, GetParam().args, 60);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
  // The middle line starts after the first line feed and runs through the second. If those are at
  // 10 and 30, first is 11 and the length is 30 + 1 - 11 = 20.
  const std::size_t first = run.out.find('\n') + 1;
  EXPECT_EQ(run.out.substr(first, run.out.find('\n', first) + 1 - first), GetParam().middle);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Banner,
    ::testing::Values(
        BannerCase{"Plain", {"Grüße ✓ ☺", "plain"}, "║  Grüße ? ☺  ║\n"},
        BannerCase{"Coloured",
                   {"π ≈ 3.14"},
                   "\x1b[93;44m║  \x1b[97mπ ≈ 3.14  \x1b[93m║\x1b[0m\n"}),
    [](const auto& info) { return info.param.name; });

// The banner's program needs no window, sound, picture or terminal graphics library.
TEST(Utf8Banner, LinksNoThirdPartyLibrary) {
  const test::ProcessResult ldd = test::RunProgram("/usr/bin/ldd", {KX_UTF8_BANNER}, 60);
  ASSERT_EQ(ldd.exit_code, 0) << ldd.err;
  // Finding the C library shows that ldd really listed dependencies; without this, empty or
  // unexpected output would pass every check in the loop below.
  ASSERT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
  for (const char* library : {"SDL", "chafa", "png", "libz", "X11", "glib"}) {
    EXPECT_EQ(ldd.out.find(library), std::string::npos) << library << " in\n" << ldd.out;
  }
}

// Looks for one pixel of exactly this colour, reading the bytes three at a time. The bound i + 2 <
// size keeps an incomplete last triple from being read, and an empty picture gives false.
bool HasColour(const Picture& picture, uint8_t r, uint8_t g, uint8_t b) {
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
    if (picture.rgb[i] == r && picture.rgb[i + 1] == g && picture.rgb[i + 2] == b) return true;
  }
  return false;
}

TEST(BigFontPng, WritesBothShapesOfTheBigLetters) {
  const test::TempDir dir("big-font-example");
  const std::string path = dir / "letters.png";
  const test::ProcessResult run = test::RunProgram(KX_BIG_FONT_PNG, {path}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The example is given one path and derives the second by putting "-4x3" before the extension.
  // It prints both, the given one first. The second picture has the same 640 columns but 480 rows,
  // since 640 * 3 / 4 = 480.
  const std::string shaped = dir / "letters-4x3.png";
  EXPECT_EQ(run.out, path + "\n" + shaped + "\n");
  struct Shape {
    std::string path;
    int height;
  };
  for (const Shape& shape : {Shape{path, 350}, Shape{shaped, 480}}) {
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(shape.path, picture, &error)) << error;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, shape.height);
    EXPECT_TRUE(HasColour(picture, 255, 255, 85)) << "no yellow letters in " << shape.path;
  }
}

TEST(BigFontPng, AFileItCannotWriteIsToldInOneLine) {
  // The folder "no" is never created inside the temporary one, so the file cannot be opened for
  // writing.
  const test::TempDir dir("big-font-example-bad");
  const test::ProcessResult run = test::RunProgram(KX_BIG_FONT_PNG, {dir / "no/such.png"}, 60);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the program's name.
  EXPECT_EQ(run.err.rfind("big_font_png: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace kx
