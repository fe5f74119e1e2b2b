/*
 * Replays what the screen encoder sends into a small model of a terminal and compares the picture
 * it leaves with the console's video memory. A typical test changes the console, calls Encode to
 * append bytes to a string, applies that string to the model and then looks at cells; where the
 * exact bytes matter, the string itself is compared. The encoder remembers what it last sent and
 * the model keeps its cursor and colours, so the strings must be applied in order to the same
 * model. Console rows and columns count from 1 and the model's from 0, hence the offsets of one.
 * The remaining tests cover colour codes, doubled glyphs, capabilities read from the environment
 * and the notice for a terminal that is too small.
 */
#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "console/cp437.h"
#include "support/machine.h"

namespace kx {
namespace {

// A small model of a terminal that understands what the encoder sends, so tests can check
// the picture it leaves rather than the bytes.
class ModelTerminal {
 public:
  // Colours are kept as names, so that codes of different depths can be compared as text.
  // "default" means the terminal's own colour; it can't equal a result of ColourName, which starts
  // with "a", "c" or "rgb".
  struct Cell {
    char32_t ch = U' ';
    std::string fore = "default";
    std::string back = "default";
  };
  ModelTerminal(int columns, int rows) : columns_(columns), rows_(rows), cells_(columns * rows) {}

  // Cursor, colours and cells carry over between calls, but the position in the bytes does not, so
  // an escape sequence or a UTF-8 character has to be complete within one string.
  void Apply(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0;
        ++i;
      } else if (c == '\b') {
        // A backspace only moves the cursor: the cell it lands on keeps its glyph, and column 0
        // stops it.
        column_ = std::max(column_ - 1, 0);
        ++i;
      } else if (c == '\n') {
        // A line feed keeps the column, and on the last row it does nothing, because the model
        // never scrolls.
        row_ = std::min(row_ + 1, rows_ - 1);
        ++i;
      } else {
        i = Text(bytes, i);
      }
    }
  }
  const Cell& at(int row, int column) const { return cells_[row * columns_ + column]; }
  std::string fore() const { return fore_; }
  // Goes up when mode 2026 (synchronized output) is set and down when it is reset. A value other
  // than 0 after a frame means the pair did not match.
  int sync_depth = 0;

 private:
  // Takes the index just after the ESC byte and returns the index just after the whole sequence,
  // where Apply goes on.
  std::size_t Escape(const std::string& b, std::size_t i) {
    if (b[i] == '7' || b[i] == '8') {  // save and restore the cursor position
      if (b[i] == '7') saved_ = {row_, column_};
      if (b[i] == '8') std::tie(row_, column_) = saved_;
      return i + 1;
    }
    EXPECT_EQ(b[i], '[');
    ++i;
    const std::size_t start = i;
    while (i < b.size() && (b[i] < 0x40 || b[i] > 0x7e)) ++i;
    const std::string params = b.substr(start, i - start);
    const char final = b[i];
    std::vector<int> n;
    std::string part;
    // The added ";" flushes the last number, so n is never empty: "4;10" gives {4, 10} and no
    // parameters give {0}. That is why n[0] can be read below without a check.
    for (const char c : params + ";") {
      if (c == ';') {
        n.push_back(part.empty() ? 0 : std::stoi(part));
        part.clear();
      } else if (c != '?') {
        part += c;
      }
    }
    // Positions are sent counting from 1, and 0 or a missing number counts as 1: "4;10" puts the
    // cursor at row 3, column 9 here, and a bare H at 0, 0.
    if (final == 'H') {
      row_ = std::max(n[0], 1) - 1;
      column_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
    } else if (final == 'B') {
      // For the relative moves a missing count means 1, and the edge of the screen stops the
      // cursor.
      row_ = std::min(row_ + std::max(n[0], 1), rows_ - 1);
    } else if (final == 'C') {
      column_ = std::min(column_ + std::max(n[0], 1), columns_ - 1);
    } else if (final == 'D') {
      column_ = std::max(column_ - std::max(n[0], 1), 0);
    } else if (final == 'J') {
      // Clears the whole screen whatever the parameter. The blanks take the colours now in force,
      // not the defaults, so a clear sent under a wrong background shows up in the comparison.
      for (Cell& cell : cells_) cell = Cell{' ', fore_, back_};
    } else if (final == 'K' && params == "2") {
      for (int column = 0; column < columns_; ++column) {
        cells_[row_ * columns_ + column] = Cell{' ', fore_, back_};
      }
    } else if (final == 'm') {
      Sgr(n);
    } else if (final == 'h' && params == "?2026") {
      ++sync_depth;
    } else if (final == 'l' && params == "?2026") {
      --sync_depth;
    } else {
      // A sequence the model doesn't know fails the test instead of being skipped, so an encoder
      // that starts to send a new one needs the model extended too.
      ADD_FAILURE() << "unexpected sequence " << params << final;
    }
    return i + 1;
  }
  // Applies the codes from left to right, as one sequence may set both colours: "93;44" leaves
  // fore_ as "a93" and back_ as "a44".
  void Sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      if (p == 0) {
        fore_ = back_ = "default";
      } else if (p == 39 || p == 49) {
        (p == 39 ? fore_ : back_) = "default";
      } else if ((p == 38 || p == 48) && n[k + 1] == 2) {
        (p == 38 ? fore_ : back_) = "rgb" + std::to_string(n[k + 2]) + "," +
                                    std::to_string(n[k + 3]) + "," + std::to_string(n[k + 4]);
        // Skips the mode and the three components; the loop's own step then passes the 38 or 48.
        k += 4;
      } else if ((p == 38 || p == 48) && n[k + 1] == 5) {
        (p == 38 ? fore_ : back_) = "c" + std::to_string(n[k + 2]);
        k += 2;
      } else {
        (p < 40 || (p >= 90 && p < 100) ? fore_ : back_) = "a" + std::to_string(p);
      }
    }
  }
  std::size_t Text(const std::string& b, std::size_t i) {
    const auto c = static_cast<unsigned char>(b[i]);
    // The first byte gives the length of the UTF-8 sequence. For U+2500, sent as E2 94 80, it is
    // 3; the mask 0x3F >> 2 leaves 2 from E2, and the next two bytes add six bits each: 2, 0x94,
    // 0x2500.
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) ch = (ch << 6) | (static_cast<unsigned char>(b[i + k]) & 0x3F);
    // Autowrap off: the last column is written over and over.
    cells_[row_ * columns_ + column_] = Cell{ch, fore_, back_};
    column_ = std::min(column_ + 1, columns_ - 1);
    return i + static_cast<std::size_t>(length);
  }

  int columns_, rows_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  std::pair<int, int> saved_{0, 0};
  std::string fore_ = "default", back_ = "default";

 public:
  // What the terminal shows where nothing has been drawn yet, and a saved cursor there.
  void Fill(char32_t ch) {
    // Changes only the glyphs; colours stay as they were. With a glyph other than a space, cells
    // that were never drawn can be told from cells drawn blank.
    for (Cell& cell : cells_) cell.ch = ch;
  }
  // Sets only the saved position, not the cursor, so drawing lands there only after a restore (ESC
  // 8).
  void SaveCursorAt(int row, int column) { saved_ = {row, column}; }
};

// Builds the name the model gives a colour from the encoder's own SGR code. Dropping five
// characters removes the "38;2;" or "48;5;" prefix: "48;5;130" becomes "c130" and "38;2;170;85;0"
// becomes "rgb170,85,0".
std::string ColourName(ColourDepth depth, int colour, bool background) {
  const std::string sgr = SgrColour(depth, colour, background);
  if (depth == ColourDepth::kAnsi16) return "a" + sgr;
  if (depth == ColourDepth::k256) return "c" + sgr.substr(5);
  std::string rgb = sgr.substr(5);
  for (char& c : rgb) c = c == ';' ? ',' : c;
  return "rgb" + rgb;
}

// Every cell of the model shows the machine's cell: glyph and colours. A cell of one colour
// all over (a full block, or a glyph in its background's colour) may come as a space of
// that colour.
void ExpectShows(const ModelTerminal& term, const Console& con, ColourDepth depth, int left = 0,
                 int top = 0) {
  const int width = CellWidth(con.columns());
  for (int row = 1; row <= con.rows(); ++row) {
    for (int column = 1; column <= con.columns(); ++column) {
      const uint8_t code = test::CharAt(con, row, column);
      const uint8_t attr = test::AttrAt(con, row, column);
      // With doubled cells, console column 3 starts at terminal column 4. Only the first half of
      // each pair is compared here; the second halves are checked through DoubledGlyph in a test
      // of its own.
      const auto& cell = term.at(top + row - 1, left + (column - 1) * width);
      char32_t glyph = width == 2 ? DoubledGlyph(code).first : Cp437ToUnicode(code);
      int back = (attr >> 4) & 7;
      // A full block shows only its foreground, so the expected cell becomes a space with that
      // colour, which may be one of all 16, as its background.
      if (glyph == U'\u2588') {
        glyph = U' ';
        back = attr & 15;
      } else if ((attr & 15) == back) {
        glyph = U' ';
      }
      ASSERT_EQ(cell.ch, glyph) << row << "," << column;
      ASSERT_EQ(cell.back, ColourName(depth, back, true)) << row << "," << column;
      if (cell.ch == U' ') continue;  // a blank shows no foreground
      ASSERT_EQ(cell.fore, ColourName(depth, attr & 15, false)) << row << "," << column;
    }
  }
}

// Pokes random glyphs and attributes at random cells, possibly the same cell twice. Attributes
// stay below 128, which leaves the blink bit clear, so the picture doesn't depend on the blink
// phase.
void Scribble(Console& con, std::mt19937& random, int cells) {
  for (int i = 0; i < cells; ++i) {
    const int cell = static_cast<int>(random() % static_cast<unsigned>(con.columns() * con.rows()));
    con.PokeVideo(cell * 2, static_cast<int>(random() % 256));
    con.PokeVideo(cell * 2 + 1, static_cast<int>(random() % 128));
  }
}

struct ScreenDepthCase {
  ColourDepth depth;
  int columns;
  int rows;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter when a case
// fails.
void PrintTo(const ScreenDepthCase& c, std::ostream* out) {
  *out << "depth " << static_cast<int>(c.depth) << " at " << c.columns << "x" << c.rows;
}

class EncoderRoundTrip : public testing::TestWithParam<ScreenDepthCase> {};

// Frame after frame of random changes, the terminal always ends up showing the machine's
// screen, through every way the encoder has of moving and colouring.
TEST_P(EncoderRoundTrip, TerminalShowsTheMachineAfterEveryFrame) {
  const ScreenDepthCase c = GetParam();
  Console con;
  // The size has to be set before the first Scribble, which picks its cells from the console's
  // columns and rows.
  con.SetTextSize(static_cast<int16_t>(c.columns), static_cast<int16_t>(c.rows));
  TextScreenEncoder encoder(TerminalCaps{c.depth, true, false, false});
  // The model is 80 wide even for a 40 column console, whose doubled cells fill the same width.
  ModelTerminal term(80, c.rows);
  // The fixed seed makes each run draw the same frames, so a failure can be repeated.
  std::mt19937 random(7);
  for (int frame = 0; frame < 40; ++frame) {
    // The first frame changes much of the screen; later ones change at most 59 cells, which leaves
    // gaps for the encoder to jump or rewrite.
    Scribble(con, random, frame == 0 ? 3000 : static_cast<int>(random() % 60));
    std::string out;
    encoder.Encode(con, true, {80, c.rows}, out);
    term.Apply(out);
    EXPECT_EQ(term.sync_depth, 0);
    ExpectShows(term, con, c.depth);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, EncoderRoundTrip,
                         testing::Values(ScreenDepthCase{ColourDepth::kTrue, 80, 25},
                                         ScreenDepthCase{ColourDepth::k256, 80, 43},
                                         ScreenDepthCase{ColourDepth::kAnsi16, 40, 25}));

TEST(TerminalScreen, NothingChangedWritesNothing) {
  Console con;
  TextScreenEncoder encoder(TerminalCaps{});
  std::string out;
  encoder.Encode(con, true, {80, 25}, out);
  EXPECT_FALSE(out.empty());
  out.clear();
  encoder.Encode(con, true, {80, 25}, out);
  EXPECT_EQ(out, "");
}

TEST(TerminalScreen, OneChangedCellCostsAMoveColoursAndItsGlyph) {
  Console con;
  TextScreenEncoder encoder(TerminalCaps{ColourDepth::kAnsi16, true, false, false});
  std::string out;
  encoder.Encode(con, true, {80, 25}, out);
  con.PokeVideo(((4 - 1) * 80 + 10 - 1) * 2, 0xC4);      // row 4, column 10: a line
  con.PokeVideo(((4 - 1) * 80 + 10 - 1) * 2 + 1, 0x1E);  // yellow on blue
  out.clear();
  encoder.Encode(con, true, {80, 25}, out);
  // Too short to be worth a synchronized update.
  EXPECT_EQ(out, "\x1b[4;10H\x1b[93;44m\u2500");
  // Of the 18 bytes sent, 7 move the cursor and 8 set the colours; the 3 counted are as many as
  // U+2500 takes in UTF-8.
  EXPECT_EQ(encoder.changed_cell_bytes(), 3u);
}

TEST(TerminalScreen, SmallGapsAreRewrittenLargeOnesJumped) {
  Console con;
  TextScreenEncoder encoder(TerminalCaps{});
  std::string out;
  encoder.Encode(con, true, {80, 25}, out);
  for (const int column : {1, 3, 20}) con.PokeVideo((column - 1) * 2, 'x');
  out.clear();
  encoder.Encode(con, true, {80, 25}, out);
  // Column 2 is unchanged but is sent again as a space, cheaper than a move. After column 3 the
  // cursor stands at column 4, so reaching column 20 takes a move of 16. No background is sent, as
  // the one left by the first frame still holds.
  EXPECT_EQ(out, "\x1b[H\x1b[37mx x\x1b[16Cx");
}

TEST(TerminalScreen, PcColoursMapOntoAnsiOrder) {
  // The PC numbers have blue as 1 and red as 4, ANSI the other way round, so 1 gives 34 and 4
  // gives 31. Colours from 8 up use the 90s: 9 is bright blue, 94.
  const std::pair<int, const char*> cases[] = {
      {0, "30"}, {1, "34"}, {2, "32"}, {3, "36"},  {4, "31"},  {5, "35"}, {6, "33"},
      {7, "37"}, {8, "90"}, {9, "94"}, {12, "91"}, {14, "93"}, {15, "97"}};
  for (const auto& [colour, sgr] : cases) {
    EXPECT_EQ(SgrColour(ColourDepth::kAnsi16, colour, false), sgr) << colour;
  }
  EXPECT_EQ(SgrColour(ColourDepth::kAnsi16, 1, true), "44");
  EXPECT_EQ(SgrColour(ColourDepth::kTrue, 6, false), "38;2;170;85;0");
  EXPECT_EQ(SgrColour(ColourDepth::k256, 6, true), "48;5;130");
  EXPECT_EQ(SgrColour(ColourDepth::k256, 15, false), "38;5;231");
}

TEST(TerminalScreen, FortyColumnCellsAreDoubledKeepingLinesWhole) {
  // The second half continues whatever reaches the right edge of the glyph: the corner 0xC9 goes
  // on as a double line, while 0xBB, which only joins to the left, is followed by a space.
  EXPECT_EQ(DoubledGlyph('A'), (std::pair<char32_t, char32_t>{U'A', U' '}));
  EXPECT_EQ(DoubledGlyph(0xC4), (std::pair<char32_t, char32_t>{U'\u2500', U'\u2500'}));
  EXPECT_EQ(DoubledGlyph(0xC9), (std::pair<char32_t, char32_t>{U'\u2554', U'\u2550'}));
  EXPECT_EQ(DoubledGlyph(0xBB), (std::pair<char32_t, char32_t>{U'\u2557', U' '}));
  EXPECT_EQ(DoubledGlyph(0xDA), (std::pair<char32_t, char32_t>{U'\u250C', U'\u2500'}));
  EXPECT_EQ(DoubledGlyph(0xDB), (std::pair<char32_t, char32_t>{U'\u2588', U'\u2588'}));
  EXPECT_EQ(DoubledGlyph(0xDE), (std::pair<char32_t, char32_t>{U' ', U'\u2588'}));
}

TEST(TerminalScreen, BlinkingCellsHideTheirGlyphOutOfPhase) {
  Console con;
  con.PokeVideo(0, 'B');
  con.PokeVideo(1, 0x80 | 0x4F);  // blinking white on red
  TextScreenEncoder encoder(TerminalCaps{});
  ModelTerminal term(80, 25);
  std::string out;
  encoder.Encode(con, true, {80, 25}, out);
  term.Apply(out);
  EXPECT_EQ(term.at(0, 0).ch, U'B');
  out.clear();
  // The second argument is the blink phase. With false the glyph gives way to a space but the red
  // background, 41, must stay.
  encoder.Encode(con, false, {80, 25}, out);
  term.Apply(out);
  EXPECT_EQ(term.at(0, 0).ch, U' ');
  EXPECT_EQ(term.at(0, 0).back, "a41");
}

TEST(TerminalScreen, ScreenSitsCentredInALargerTerminal) {
  Console con;
  con.PokeVideo(0, 'Q');
  TextScreenEncoder encoder(TerminalCaps{});
  ModelTerminal term(100, 30);
  std::string out;
  encoder.Encode(con, true, {100, 30}, out);
  term.Apply(out);
  // The margins are (100 - 80) / 2 = 10 columns and (30 - 25) / 2 = 2 rows, the odd row being left
  // at the bottom.
  EXPECT_EQ(term.at(2, 10).ch, U'Q');
  ExpectShows(term, con, ColourDepth::kAnsi16, 10, 2);
}

TEST(TerminalScreen, ColourDepthAndSyncFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    ColourDepth depth;
    bool sync;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, ColourDepth::kTrue, false},
      {{{"TERM", "xterm"}, {"COLORTERM", "24bit"}}, ColourDepth::kTrue, false},
      {{{"TERM", "screen-256color"}}, ColourDepth::k256, false},
      {{{"TERM", "xterm"}}, ColourDepth::kAnsi16, false},
      {{{"TERM", "linux"}}, ColourDepth::kAnsi16, false},
      {{}, ColourDepth::kAnsi16, false},
      {{{"TERM", "xterm-kitty"}}, ColourDepth::kAnsi16, true},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, ColourDepth::k256, true},
  };
  for (const Case& c : cases) {
    // The lookup stands in for getenv: nullptr for a variable that is not set. This keeps the
    // result independent of the environment the tests run in.
    const TerminalCaps caps = CapsFromEnvironment([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(caps.depth, c.depth);
    EXPECT_EQ(caps.synchronized, c.sync);
  }
}

TEST(TerminalScreen, TooSmallNoticeNamesBothSizes) {
  ModelTerminal term(60, 20);
  term.Apply(TooSmallNotice({60, 20}, {80, 43}));
  std::string row9, row10;
  for (int c = 0; c < 60; ++c) {
    AppendUtf8(row9, term.at(9, c).ch);
    AppendUtf8(row10, term.at(10, c).ch);
  }
  EXPECT_NE(row9.find("needs a terminal of 80 x 43"), std::string::npos) << row9;
  EXPECT_NE(row10.find("This one is 60 x 20"), std::string::npos) << row10;
}

// The words the notice leaves on a terminal of that size, each row's text trimmed.
std::vector<std::string> NoticeShown(TermSize size, TermSize needed) {
  ModelTerminal term(size.columns, size.rows);
  term.Apply(TooSmallNotice(size, needed));
  std::vector<std::string> shown;
  for (int row = 0; row < size.rows; ++row) {
    std::string text;
    for (int c = 0; c < size.columns; ++c) AppendUtf8(text, term.at(row, c).ch);
    const auto first = text.find_first_not_of(' ');
    if (first != std::string::npos)
      shown.push_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
  }
  return shown;
}

// However small the terminal, the needed size comes first and no word is cut: the wording
// shortens until it fits, down to the bare numbers.
TEST(TerminalScreen, TooSmallNoticeFitsWholeWordsWithTheNeededSizeFirst) {
  struct Case {
    TermSize size;
    TermSize needed;
    std::vector<std::string> shown;
  };
  // The widths sit at the limits of the wordings. The first full sentence is exactly 40
  // characters, so it fits 40 columns and gives way to the shorter one at 39. Where rows run out
  // the end is dropped, as with 2 x 1, which shows "80" alone.
  const Case cases[] = {
      {{60, 20},
       {80, 43},
       {"This screen needs a terminal of 80 x 43.", "This one is 60 x 20: please enlarge it."}},
      {{40, 1}, {80, 43}, {"This screen needs a terminal of 80 x 43."}},
      {{39, 3}, {80, 43}, {"Needs a terminal of 80 x 43.", "This one is 39 x 3."}},
      {{30, 10}, {80, 43}, {"Needs a terminal of 80 x 43.", "This one is 30 x 10."}},
      {{20, 5}, {80, 43}, {"Needs 80 x 43,", "not 20 x 5."}},
      {{14, 2}, {160, 25}, {"Needs 160x25"}},
      {{8, 4}, {80, 43}, {"80x43"}},
      {{4, 4}, {80, 43}, {"80x", "43"}},
      {{2, 2}, {80, 43}, {"80", "43"}},
      {{2, 1}, {80, 43}, {"80"}},
      {{1, 6}, {80, 43}, {"8", "0", "x", "4", "3"}},
      {{1, 1}, {80, 43}, {"8"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeShown(c.size, c.needed), c.shown) << c.size.columns << " x " << c.size.rows;
  }
}

// Inline, only the chosen rows are drawn, from the saved cursor position down, and nothing
// around them is cleared or touched.
TEST(InlineEncoder, DrawsTheChosenRowsBelowTheSavedCursorAndNothingElse) {
  Console con;
  std::mt19937 random(7);
  ModelTerminal term(80, 30);
  term.Fill(U'x');
  // The encoder is never told about row 20; its rows can only land there by restoring the cursor
  // and moving from it.
  term.SaveCursorAt(20, 0);
  TextScreenEncoder encoder({.depth = ColourDepth::kTrue});
  encoder.SetInline(10, 4);
  for (int frame = 0; frame < 4; ++frame) {
    Scribble(con, random, frame == 0 ? 2000 : 40);
    std::string bytes;
    encoder.Encode(con, true, {80, 30}, bytes);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    term.Apply(bytes);
  }
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (row >= 20 && row < 24) {
        // Terminal row 20 shows the console's row 10, counting from 0, so its first cell lies at
        // offset 10 * 80 * 2 = 1600.
        const int offset = ((row - 10) * 80 + column) * 2;
        const uint8_t code = con.video(offset);
        const uint8_t attr = con.video(offset + 1);
        const char32_t glyph = Cp437ToUnicode(code);
        const bool plain = glyph == U'\u2588' || (attr & 15) == ((attr >> 4) & 7);
        ASSERT_EQ(term.at(row, column).ch, plain ? U' ' : glyph) << row << "," << column;
      } else {
        ASSERT_EQ(term.at(row, column).ch, U'x') << row << "," << column;
      }
    }
  }
}

struct GroundCase {
  const char* name;
  // An attribute with the background in the high four bits and the foreground in the low four; -1
  // asks for no ground at all.
  int ground;
  bool keep_fore;
  bool text_on_own_fore;  // the ground's text in the terminal's own colour
  bool ground_own_back;   // the ground on the terminal's own background
};

void PrintTo(const GroundCase& c, std::ostream* out) {
  *out << c.name;
}

class InlineGround : public testing::TestWithParam<GroundCase> {};

// Inline rows on a light theme: the cleared screen's cells take the terminal's own colours
// when asked, and whatever the effect painted keeps the machine's.
TEST_P(InlineGround, GroundCellsTakeTheTerminalsOwnColours) {
  const GroundCase& c = GetParam();
  Console con;
  // These colours give the cleared cells and "Hi" the attribute 0x07, which matches the ground in
  // two of the cases; "Box" gets 0x1E and matches none.
  con.SetColors(7, 0);
  con.ClearScreen();
  con.LocateCursor(1, 1);
  con.PutText("Hi");
  con.SetColors(14, 1);
  con.LocateCursor(2, 5);
  con.PutText("Box");
  ModelTerminal term(100, 6);
  TextScreenEncoder encoder({.depth = ColourDepth::kAnsi16});
  encoder.SetInline(0, 3);
  encoder.SetInlineGround(c.ground, c.keep_fore);
  std::string bytes;
  encoder.Encode(con, true, {100, 6}, bytes);
  term.Apply(bytes);
  EXPECT_EQ(term.at(0, 0).ch, U'H');
  EXPECT_EQ(term.at(0, 0).fore == "default", c.text_on_own_fore) << term.at(0, 0).fore;
  EXPECT_EQ(term.at(0, 0).back == "default", c.ground_own_back) << term.at(0, 0).back;
  // A cell that only the clear has touched, the last of the third row: the ground must apply to
  // blanks as well as to text.
  EXPECT_EQ(term.at(2, 79).back == "default", c.ground_own_back) << term.at(2, 79).back;
  // The painted cells keep their colours whatever the ground.
  EXPECT_EQ(term.at(1, 4).ch, U'B');
  EXPECT_NE(term.at(1, 4).fore, "default");
  EXPECT_NE(term.at(1, 4).back, "default");
}

// Centred inline rows follow the terminal's width, and a resize leaves no copy of the rows
// where they were drawn before.
TEST(InlineCentred, RowsSitInTheMiddleAndMoveWholeOnAResize) {
  Console con;
  con.SetColors(7, 0);
  con.ClearScreen();
  con.LocateCursor(1, 1);
  con.PutText("Left");
  ModelTerminal term(140, 4);
  TextScreenEncoder encoder({.depth = ColourDepth::kAnsi16});
  encoder.SetInline(0, 2, true);
  std::string bytes;
  encoder.Encode(con, true, {100, 4}, bytes);
  term.Apply(bytes);
  EXPECT_EQ(term.at(0, 10).ch, U'L');
  bytes.clear();
  encoder.Encode(con, true, {140, 4}, bytes);
  term.Apply(bytes);
  EXPECT_EQ(term.at(0, 30).ch, U'L');
  // After the resize the rows cover columns 30 to 109, so drawing them can't overwrite the old
  // "Left" at 10 to 13; it has to be erased separately.
  for (int column = 10; column < 14; ++column) EXPECT_EQ(term.at(0, column).ch, U' ') << column;
  // Nothing changed, nothing sent.
  bytes.clear();
  encoder.Encode(con, true, {140, 4}, bytes);
  EXPECT_EQ(bytes, "");
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, InlineGround,
    testing::Values(GroundCase{"machine_colours", -1, false, false, false},
                    GroundCase{"terminal_colours", 0x07, false, true, true},
                    GroundCase{"text_keeps_its_colour", 0x07, true, false, true},
                    GroundCase{"another_ground", 0x27, false, false, false}),
    [](const testing::TestParamInfo<GroundCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kx
