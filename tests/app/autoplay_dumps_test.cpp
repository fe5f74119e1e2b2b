// Screens of a headless autoplay run, checked against values worked out by hand from the
// scenes' own steps.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/process.h"

namespace kx {
namespace {

using nlohmann::json;

class AutoplayDumps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("autoplay-dumps");
    // Only the screens are checked: pictures at the card's own size are the quickest.
    const auto result =
        test::RunDemo({"--frontend", "headless", "--autoplay", "--clock", "08:15:00", "--dump",
                       *dir_ / "d", "--dump-aspect", "native"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
  }
  static void TearDownTestSuite() { delete dir_; }

  static json Dump(const std::string& name) {
    return json::parse(test::ReadFile(dir_->path() / "d" / (name + ".json")));
  }
  // The characters of row r from column c on (both from 1), as bytes.
  static std::string Chars(const json& state, int row, int column, int count) {
    const std::string hex = state["chars"][row - 1];
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(
          std::stoi(hex.substr(static_cast<std::size_t>((column - 1 + i) * 2), 2), nullptr, 16));
    }
    return text;
  }
  static int Attr(const json& state, int row, int column) {
    const std::string hex = state["attrs"][row - 1];
    return std::stoi(hex.substr(static_cast<std::size_t>((column - 1) * 2), 2), nullptr, 16);
  }
  static void ExpectText(const json& state, int row, int column, const std::string& text,
                         int attribute) {
    EXPECT_EQ(Chars(state, row, column, static_cast<int>(text.size())), text) << "row " << row;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      EXPECT_EQ(Attr(state, row, column + i), attribute)
          << "row " << row << " column " << column + i;
    }
  }
  static int Pixel(const json& state, int x, int y) {
    const std::string row = state["pixels"][y];
    return std::stoi(row.substr(static_cast<std::size_t>(x), 1), nullptr, 16);
  }

  static test::TempDir* dir_;
};

test::TempDir* AutoplayDumps::dir_ = nullptr;

// The first key arrives while the title screen's lights run.
TEST_F(AutoplayDumps, TitleScreenTextsStandCentredInTheirColours) {
  const json title = Dump("001");
  ASSERT_EQ(title["scene"], 1);
  ASSERT_EQ(title["rows"], 43);
  // 37 characters down column 3 from row 4, 33 down column 78 from row 6, cyan on red.
  EXPECT_EQ(Chars(title, 4, 3, 1), " ");
  EXPECT_EQ(Chars(title, 5, 3, 1), "K");
  EXPECT_EQ(Chars(title, 40, 3, 1), " ");
  EXPECT_EQ(Chars(title, 39, 3, 1), "X");
  EXPECT_EQ(Attr(title, 4, 3), 0x4B);
  EXPECT_EQ(Attr(title, 40, 3), 0x4B);
  EXPECT_EQ(Chars(title, 7, 78, 1), "E");
  EXPECT_EQ(Chars(title, 37, 78, 1), "S");
  EXPECT_EQ(Attr(title, 6, 78), 0x4B);
  EXPECT_EQ(Attr(title, 38, 78), 0x4B);
  EXPECT_EQ(Attr(title, 39, 78), 0x07);
  ExpectText(title, 5, 31, "KELVORANTIX EFFECTS", 0x8F);  // blinking bright white
  ExpectText(title, 15, 27, "A collection of routines for", 0x0C);
  ExpectText(title, 17, 17, "QuickBASIC 4.x and MS BASIC 6.0 - 7.1 (QBX/PDS).", 0x09);
  ExpectText(title, 40, 15, "To clear this screen and continue the demonstration,", 0x08);
  ExpectText(title, 41, 29, "press any key . . . . .", 0x08);
  // The lights run round the whole screen in yellow on cyan (background 11 shows as 3).
  for (const auto& [row, column] : {std::pair{1, 1}, {1, 40}, {43, 80}, {20, 1}, {20, 80}}) {
    EXPECT_EQ(Attr(title, row, column), 0x3E) << row << "," << column;
  }
}

// At the key after the seventh box, box 1 stands with its title, its lines and its
// see-through shadow.
TEST_F(AutoplayDumps, OverlappingWindowsFirstBoxWithShadowAndTitle) {
  const json boxes = Dump("013");
  ASSERT_EQ(boxes["scene"], 12);
  EXPECT_EQ(Chars(boxes, 1, 1, 1), "\xda");
  EXPECT_EQ(Chars(boxes, 1, 2, 6), std::string(6, '\xc4'));
  EXPECT_EQ(Chars(boxes, 1, 25, 1), "\xbf");
  EXPECT_EQ(Chars(boxes, 10, 1, 1), "\xc0");
  EXPECT_EQ(Chars(boxes, 5, 1, 1), "\xb3");
  EXPECT_EQ(Attr(boxes, 1, 1), 0x6E);
  EXPECT_EQ(Attr(boxes, 5, 25), 0x6E);
  ExpectText(boxes, 1, 8, "{ (S)ingle }", 0x1D);
  EXPECT_EQ(Chars(boxes, 1, 20, 1), "\xc4");
  EXPECT_EQ(Attr(boxes, 2, 2), 0x1E);  // the interior: yellow on blue
  ExpectText(boxes, 3, 5, "Shadow number = 2", 0x1F);
  ExpectText(boxes, 8, 7, "Second Center", 0x1F);
  // The shadow keeps the pattern's characters in dark grey on black: row 11 from column 3,
  // columns 26 and 27 from row 2 (box 6 covers the corner near rows 9 to 11).
  EXPECT_EQ(Chars(boxes, 11, 3, 8), "bCdEfGh*");
  for (int column = 3; column <= 21; ++column) EXPECT_EQ(Attr(boxes, 11, column), 0x08);
  for (int row = 2; row <= 8; ++row) {
    EXPECT_EQ(Chars(boxes, row, 26, 2), "Ef") << row;
    EXPECT_EQ(Attr(boxes, row, 26), 0x08);
    EXPECT_EQ(Attr(boxes, row, 27), 0x08);
  }
}

TEST_F(AutoplayDumps, RoutineListHasRisenIntoPlace) {
  const json list = Dump("040");
  ASSERT_EQ(list["scene"], 16);
  ASSERT_EQ(list["columns"], 40);
  ExpectText(list, 2, 4, "SUBroutines used in this Demo. . .", 0x0C);
  ExpectText(list, 4, 1, "BigFont", 0x0F);
  ExpectText(list, 5, 1, "BlinkIt", 0x0F);
  ExpectText(list, 16, 1, "RestoreTextArea", 0x0F);
  ExpectText(list, 21, 1, "ScrollTextWindow", 0x0F);
  ExpectText(list, 23, 1, "SlideClear", 0x0F);
  ExpectText(list, 4, 20, "SplitClear", 0x0F);
  ExpectText(list, 5, 20, "TeleType", 0x0F);
  ExpectText(list, 6, 20, "TextBox", 0x0F);
  EXPECT_EQ(Chars(list, 24, 1, 40), std::string(40, ' '));
  EXPECT_EQ(Chars(list, 25, 1, 40), std::string(40, ' '));
  EXPECT_EQ(Chars(list, 7, 20, 20), std::string(20, ' '));
}

TEST_F(AutoplayDumps, WelcomeScreenPixels) {
  const json welcome = Dump("002");
  ASSERT_EQ(welcome["scene"], 2);
  ASSERT_EQ(welcome["mode"], 9);
  EXPECT_EQ(welcome["palette"],
            json::array({0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
  ASSERT_EQ(welcome["pixels"].size(), 350u);
  // The frame in colour 6 along every edge.
  for (const auto& [x, y] :
       {std::pair{0, 0}, {639, 349}, {320, 0}, {0, 175}, {639, 100}, {200, 349}}) {
    EXPECT_EQ(Pixel(welcome, x, y), 6) << x << "," << y;
  }
  // " Welcome to a demo ..." on row 3 from column 22: 8 x 8 cells from x 168, y 16, red on
  // white. The leading blank is a solid white cell; the "W" cell holds only red and white.
  for (int y = 16; y < 24; ++y) {
    for (int x = 168; x < 176; ++x) EXPECT_EQ(Pixel(welcome, x, y), 7);
  }
  int red = 0;
  for (int y = 16; y < 24; ++y) {
    for (int x = 176; x < 184; ++x) {
      const int pixel = Pixel(welcome, x, y);
      EXPECT_TRUE(pixel == 4 || pixel == 7) << x << "," << y;
      red += pixel == 4;
    }
  }
  EXPECT_GT(red, 8);
  EXPECT_EQ(Pixel(welcome, 167, 20), 0);  // left of the text nothing was painted
}

}  // namespace
}  // namespace kx
