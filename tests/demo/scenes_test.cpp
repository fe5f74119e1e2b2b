// Single scenes played on a headless machine; the expected cells follow from the scenes'
// steps and the routines' placement rules, worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::Esc;
using test::Extended;
using test::KeyHost;

PcKey Space() {
  return {32, 57, true};
}

// The text screen as it stood at one moment.
struct Snapshot {
  std::array<uint8_t, Console::kVideoBytes> video{};
  int columns = 80;
  int rows = 25;
  std::vector<uint8_t> pixels;

  static Snapshot Of(const Console& con) {
    return {con.video_memory(), con.columns(), con.rows(), con.pixels()};
  }
  uint8_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * Console::kPixelWidth + x)];
  }
  uint8_t Char(int row, int column) const { return video[Offset(row, column)]; }
  uint8_t Attr(int row, int column) const { return video[Offset(row, column) + 1]; }
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int k = 0; k < length; ++k) text += static_cast<char>(Char(row, column + k));
    return text;
  }
  // The characters down a column, from row `row` on.
  std::string Down(int row, int column, int length) const {
    std::string text;
    for (int k = 0; k < length; ++k) text += static_cast<char>(Char(row + k, column));
    return text;
  }

 private:
  std::size_t Offset(int row, int column) const {
    return static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2);
  }
};

// Expects `text` at a row and column, every cell in one attribute.
void ExpectText(const Snapshot& screen, int row, int column, const std::string& text,
                uint8_t attribute) {
  EXPECT_EQ(screen.Text(row, column, static_cast<int>(text.size())), text)
      << "row " << row << " column " << column;
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    EXPECT_EQ(screen.Attr(row, column + k), attribute) << "row " << row << " column " << column + k;
  }
}

void ExpectBlank(const Snapshot& screen, int top, int left, int bottom, int right) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      ASSERT_EQ(screen.Char(row, column), ' ') << "row " << row << " column " << column;
    }
  }
}

// A machine with the demonstration on it and a key host that keeps the screens seen at
// each key press.
class SceneTest : public ::testing::Test {
 protected:
  void Play(int scene, std::vector<PcKey> keys) {
    host_ = std::make_unique<KeyHost>(std::move(keys), 3);
    host_->on_key = [this](Console& c, std::size_t) { at_key.push_back(Snapshot::Of(c)); };
    con.SetHost(host_.get());
    demo.PlayScene(scene);
    con.SetHost(nullptr);
    after = Snapshot::Of(con);
  }
  // What the scenes before the routine list have read: the 20 help lines.
  void SkipHelpLines() {
    for (int k = 0; k < 20; ++k) demo.state.texts.Read();
  }

  Console con;
  Demo demo{con};
  std::vector<Snapshot> at_key;
  Snapshot after;

 private:
  std::unique_ptr<KeyHost> host_;
};

TEST_F(SceneTest, TitleScreenCentresItsLinesAndClearsOnAKey) {
  Play(1, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& title = at_key[0];
  EXPECT_EQ(title.rows, 43);
  // 37 characters down the 43 rows start on row 4; 33 start on row 6. Colour 11 on 4.
  EXPECT_EQ(title.Down(4, 3, 37), " KELVORANTIX KELVORANTIX KELVORANTIX ");
  EXPECT_EQ(title.Down(6, 78, 33), " EFFECTS EFFECTS EFFECTS EFFECTS ");
  EXPECT_EQ(title.Attr(4, 3), 0x4B);
  EXPECT_EQ(title.Attr(38, 78), 0x4B);
  // Foreground 31 is blinking white.
  ExpectText(title, 5, 31, "KELVORANTIX EFFECTS", 0x8F);
  ExpectText(title, 7, 28, OwnWords::kAuthorLine, 0x07);
  ExpectText(title, 15, 27, "A collection of routines for", 0x0C);
  ExpectText(title, 17, 17, "QuickBASIC 4.x and MS BASIC 6.0 - 7.1 (QBX/PDS).", 0x09);
  ExpectText(title, 40, 15, "To clear this screen and continue the demonstration,", 0x08);
  ExpectText(title, 41, 29, "press any key . . . . .", 0x08);
  ExpectBlank(after, 1, 1, 43, 80);
}

TEST_F(SceneTest, TeleTypeDirectionsClearTheBoxColumnByColumn) {
  Play(5, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  ExpectText(at_key[0], 5, 30, "TeleType horizontally,", 0x03);
  EXPECT_EQ(at_key[0].Down(15, 40, 14), "or vertically.");
  EXPECT_EQ(at_key[0].Attr(28, 40), 0x0D);
  ExpectBlank(after, 3, 22, 38, 59);
}

TEST_F(SceneTest, MovingWordsRiseToTheTopRow) {
  Play(8, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  ExpectText(at_key[0], 1, 33, "SUBroutine", 0x0E);
  // "Demo!" slid 44 columns right inside columns 1 to 48 and lost its "!".
  ExpectText(at_key[0], 1, 45, "Demo", 0x0E);
  EXPECT_EQ(at_key[0].Char(1, 49), ' ');
}

TEST_F(SceneTest, WindowIntroductionPrintsFourteenLines) {
  Play(9, {Space()});
  EXPECT_EQ(after.columns, 40);
  ExpectText(after, 1, 1, "Open a text window instantly,", 0x07);
  // The longest line, 39 characters, does not wrap.
  ExpectText(after, 13, 1, "Scroll text in the window, or text box, ", 0x07);
  ExpectText(after, 14, 1, "with or without background color.", 0x07);
  ExpectBlank(after, 15, 1, 25, 40);
  EXPECT_EQ(con.cursor_row(), 15);
}

TEST_F(SceneTest, TextBoxDemonstrationPutsTheFilledScreenBack) {
  Play(11, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& box = at_key[0];
  EXPECT_EQ(box.Char(10, 7), 219);
  EXPECT_EQ(box.Char(15, 33), 219);
  EXPECT_EQ(box.Attr(10, 7), 0x0F);
  EXPECT_EQ(box.Attr(11, 8), 0x0F);
  // Centred lines round the colour split: 204 is 13 on 12 (a text-mode background of 12
  // shows as 4), 7 is 0 on 7.
  ExpectText(box, 12, 15, "TextBox Demo", 0x4D);
  ExpectText(box, 13, 9, "Press a KEY to continue", 0x70);

  // The same filling on a twin machine is the screen the saved area must bring back.
  Console twin;
  twin.SetScreenMode(0);
  twin.SetTextSize(40, 25);
  twin.SetColors(7, 0);
  twin.ClearScreen();
  std::string mode = "T", random_back = "Y";
  FillIt(twin, mode, random_back);
  const Snapshot filled = Snapshot::Of(twin);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(after.Char(row, column), filled.Char(row, column)) << row << "," << column;
      ASSERT_EQ(after.Attr(row, column), filled.Attr(row, column)) << row << "," << column;
    }
  }
}

TEST_F(SceneTest, OverlappingWindowsFrameShadowAndTitleTheirBoxes) {
  Play(12, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& boxes = at_key[0];
  // Box 1: single line, 14 on 6, interior background 1, title 13 on 1 from column 8.
  EXPECT_EQ(boxes.Char(1, 1), 218);
  EXPECT_EQ(boxes.Char(1, 2), 196);
  EXPECT_EQ(boxes.Char(1, 25), 191);
  EXPECT_EQ(boxes.Char(2, 1), 179);
  EXPECT_EQ(boxes.Char(10, 1), 192);
  EXPECT_EQ(boxes.Attr(1, 1), 0x6E);
  EXPECT_EQ(boxes.Attr(2, 2), 0x1E);
  ExpectText(boxes, 1, 8, "{ (S)ingle }", 0x1D);
  EXPECT_EQ(boxes.Char(1, 20), 196);
  // Second-row centred lines in 15 on 1.
  ExpectText(boxes, 3, 5, "Shadow number = 2", 0x1F);
  ExpectText(boxes, 5, 9, "South East", 0x1F);
  // The see-through shadow to the south-east: row 11 from column 3, columns 26 and 27 from
  // row 2, dark grey on black (where no later box lies over it).
  for (int column = 3; column <= 21; ++column) EXPECT_EQ(boxes.Attr(11, column), 0x08) << column;
  for (int row = 2; row <= 8; ++row) {
    EXPECT_EQ(boxes.Attr(row, 26), 0x08) << row;
    EXPECT_EQ(boxes.Attr(row, 27), 0x08) << row;
  }
  // Box 7, the last one: blocks in 9 on 0, its title 10 on 9 (background 9 shows as 1), one
  // first-row centred line.
  EXPECT_EQ(boxes.Char(12, 35), 219);
  EXPECT_EQ(boxes.Char(14, 58), 219);
  EXPECT_EQ(boxes.Attr(12, 35), 0x09);
  ExpectText(boxes, 12, 43, "{ BLOCK }", 0x1A);
  ExpectText(boxes, 13, 38, "Second Overlapping", 0x50);
  EXPECT_EQ(boxes.Attr(13, 36), 0x09);
  // Box 5 reads "(A)" and then the letters of "sterisk" downwards.
  EXPECT_EQ(boxes.Text(17, 77, 3), "(A)");
  EXPECT_EQ(boxes.Down(18, 78, 7), "sterisk");
  ExpectBlank(after, 1, 1, 25, 80);
}

std::vector<PcKey> WindowKeys() {
  const PcKey down = Extended(test::kDown), up = Extended(test::kUp);
  const PcKey page_down = Extended(test::kPgDn), page_up = Extended(test::kPgUp);
  return {down, down, down, page_down, page_down, up, page_up, Esc()};
}

TEST_F(SceneTest, ScrollingTextWindowsShowTheHelpLines) {
  std::vector<PcKey> keys;
  for (int window = 0; window < 3; ++window) {
    for (const PcKey& key : WindowKeys()) keys.push_back(key);
  }
  DemoTexts help;
  std::vector<std::string> lines{""};
  for (int k = 1; k <= 20; ++k) lines.push_back(help.Read());

  Play(14, keys);
  ASSERT_EQ(at_key.size(), 24u);
  // First window, 80 x 25: double frame 14 on 0, lines in 0 on 7.
  const Snapshot& first = at_key[0];
  EXPECT_EQ(first.columns, 80);
  EXPECT_EQ(first.Char(10, 20), 201);
  EXPECT_EQ(first.Char(16, 57), 188);
  EXPECT_EQ(first.Attr(10, 20), 0x0E);
  for (int k = 1; k <= 5; ++k) ExpectText(first, 10 + k, 21, lines[k], 0x70);
  // Three Downs, two PgDns, an Up and a PgUp bring line 8 to the top.
  ExpectText(at_key[7], 11, 21, lines[8], 0x70);
  // Second window, 40 x 25: single frame 9 on 3, lines in 2 on 0.
  const Snapshot& second = at_key[8];
  EXPECT_EQ(second.columns, 40);
  EXPECT_EQ(second.Char(5, 2), 218);
  EXPECT_EQ(second.Attr(5, 2), 0x39);
  for (int k = 1; k <= 5; ++k) ExpectText(second, 5 + k, 3, lines[k], 0x02);
  // Third window, 80 x 43: double frame 13 on 0.
  const Snapshot& third = at_key[16];
  EXPECT_EQ(third.rows, 43);
  EXPECT_EQ(third.Char(30, 20), 201);
  EXPECT_EQ(third.Attr(30, 20), 0x0D);
  for (int k = 1; k <= 5; ++k) ExpectText(third, 30 + k, 21, lines[k], 0x02);

  EXPECT_EQ(demo.state.texts.items_read(), 20);
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(demo.state.HelpText[k], "") << k;
}

TEST_F(SceneTest, ScrollingMessagesLiftTheBlinkingWordToRow23) {
  Play(15, {Space(), Space()});
  ASSERT_EQ(at_key.size(), 2u);
  ExpectText(at_key[0], 23, 37, "WORKING!", 0x84);
  ExpectBlank(at_key[0], 24, 1, 24, 80);
  ExpectText(at_key[1], 23, 37, "WORKING!", 0x89);
}

TEST_F(SceneTest, RoutineListRaisesTheNamesIntoTwoColumns) {
  SkipHelpLines();
  Play(16, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& list = at_key[0];
  ExpectText(list, 2, 4, "SUBroutines used in this Demo. . .", 0x0C);
  struct Case {
    int row;
    int column;
    const char* name;
  };
  for (const Case c :
       {Case{4, 1, "BigFont"}, Case{16, 1, "RestoreTextArea"}, Case{21, 1, "ScrollTextWindow"},
        Case{23, 1, "SlideClear"}, Case{4, 20, "SplitClear"}, Case{5, 20, "TeleType"},
        Case{6, 20, "TextBox"}}) {
    ExpectText(list, c.row, c.column, c.name, 0x0F);
  }
  ExpectBlank(list, 24, 1, 25, 40);
  ExpectBlank(list, 7, 20, 23, 38);
  EXPECT_EQ(demo.state.texts.items_read(), 43);
  EXPECT_EQ(demo.state.SubList[1], "");
  ExpectBlank(after, 1, 1, 25, 40);
}

TEST_F(SceneTest, CreditsBoxComesBeforeTheRoll) {
  Play(17, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& box = at_key[0];
  EXPECT_EQ(box.Char(5, 4), 201);
  EXPECT_EQ(box.Char(13, 37), 188);
  EXPECT_EQ(box.Attr(5, 4), 0x04);
  ExpectText(box, 7, 18, "CREDITS", 0x09);
  ExpectBlank(box, 8, 5, 8, 36);
  ExpectText(box, 9, 8, "Press <BREAK> or <Pause> to", 0x70);
  EXPECT_EQ(after.columns, 40);
  ExpectBlank(after, 1, 1, 25, 40);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

TEST_F(SceneTest, DedicationCentresItsLinesUnderTheBox) {
  Play(18, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& page = at_key[0];
  EXPECT_EQ(page.Char(2, 12), '*');
  EXPECT_EQ(page.Attr(2, 12), 0x0D);
  ExpectText(page, 4, 14, "SPECIAL CREDIT", 0x0D);
  ExpectText(page, 10, 11, OwnWords::kDedication[0], 0x0F);
  ExpectText(page, 11, 4, OwnWords::kDedication[1], 0x0F);
  ExpectText(page, 12, 3, OwnWords::kDedication[2], 0x0F);
}

// Graphics scenes: pixels of the frames, bars and the widget.
TEST_F(SceneTest, WelcomeFramesTheScreenAndTheAlphabetFadesToBlack) {
  Play(2, {Space()});
  EXPECT_EQ(con.mode(), 9);
  EXPECT_EQ(con.rows(), 43);
  EXPECT_EQ(con.pixel(0, 0), 6);
  EXPECT_EQ(con.pixel(639, 349), 6);
  EXPECT_EQ(con.pixel(320, 0), 6);
  Play(3, {Space()});
  ASSERT_EQ(at_key.size(), 2u);
  EXPECT_EQ(at_key[1].Pixel(0, 0), 11);
  EXPECT_EQ(at_key[1].Pixel(639, 200), 11);
  // FadeOut leaves the screen cleared with the mode's own palette back.
  Console fresh;
  fresh.SetScreenMode(9);
  EXPECT_EQ(con.palette(), fresh.palette());
  for (const uint8_t p : con.pixels()) ASSERT_EQ(p, 0);
}

TEST_F(SceneTest, ColourBarsPaintTheirBackgrounds) {
  Play(7, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  // Bar i is on text row 5 + i, 14 pixel rows a text row; its first cell is a blank in
  // background 15 - i.
  EXPECT_EQ(at_key[0].Pixel(3, 60), 15);
  EXPECT_EQ(at_key[0].Pixel(3, 75), 14);
  EXPECT_EQ(at_key[0].Pixel(3, 270), 0);
  for (const uint8_t p : con.pixels()) ASSERT_EQ(p, 0);
}

TEST_F(SceneTest, WidgetIsDrawnAboveTheGreyBand) {
  Play(19, {Space()});
  ASSERT_EQ(at_key.size(), 1u);
  const Snapshot& widget = at_key[0];
  EXPECT_EQ(widget.Pixel(10, 70), 15);
  EXPECT_EQ(widget.Pixel(300, 130), 15);
  EXPECT_EQ(widget.Pixel(600, 94), 15);
  // The knobs on the left are filled grey inside their white rims.
  EXPECT_EQ(widget.Pixel(8, 76), 8);
  EXPECT_EQ(widget.Pixel(8, 124), 8);
  EXPECT_EQ(widget.Pixel(14, 100), 15);
  // The band under the widget, away from the message and the attribution.
  EXPECT_EQ(widget.Pixel(5, 140), 8);
  EXPECT_EQ(widget.Pixel(635, 170), 8);
  EXPECT_EQ(widget.Pixel(5, 171), 0);
  EXPECT_EQ(con.mode(), 8);
}

}  // namespace
}  // namespace kx
