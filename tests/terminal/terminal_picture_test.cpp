#include "terminal/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "display/render.h"
#include "support/scoped_variable.h"

namespace kx {
namespace {

using test::ScopedVariable;

// The sixteen text colours side by side in bands, each wide enough to keep a pure middle
// when the picture is scaled into the terminal.
Picture ColourBands() {
  Picture picture{640, 400, {}};
  picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb rgb = TextRgb(x * 16 / picture.width);
      std::copy(rgb.begin(), rgb.end(), picture.rgb.begin() + (y * picture.width + x) * 3);
    }
  }
  return picture;
}

// The colour registers a sixel picture defines, in percent of full intensity.
std::vector<Rgb> SixelPalette(const std::string& bytes) {
  const std::regex definition("#[0-9]+;2;([0-9]+);([0-9]+);([0-9]+)");
  std::vector<Rgb> palette;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), definition);
       it != std::sregex_iterator(); ++it) {
    palette.push_back({static_cast<uint8_t>(std::stoi((*it)[1])),
                       static_cast<uint8_t>(std::stoi((*it)[2])),
                       static_cast<uint8_t>(std::stoi((*it)[3]))});
  }
  return palette;
}

bool Near(const Rgb& percent, const Rgb& rgb) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(percent[i] * 255 - rgb[i] * 100) > 255) return false;  // within 1 %
  }
  return true;
}

// A sixel terminal gets the picture in the EGA's own colours, whatever colour depth its
// name tells for text: TERM=mlterm alone (16 text colours) used to turn brown into the
// ANSI dark yellow and blue into a dim ANSI blue.
TEST(TerminalPicture, SixelsKeepTheTextColoursWhateverTheTerminalsName) {
  const std::map<std::string, ColourDepth> terms = {{"mlterm", ColourDepth::kAnsi16},
                                                    {"xterm-256color", ColourDepth::k256},
                                                    {"xterm-direct", ColourDepth::kTrue},
                                                    {"dumb", ColourDepth::kAnsi16}};
  const Picture bands = ColourBands();
  for (const auto& [term, depth] : terms) {
    const ScopedVariable term_variable("TERM", term.c_str());
    const ScopedVariable colorterm("COLORTERM", nullptr);
    TerminalCaps caps = CapsFromEnvironment([](const char* name) { return std::getenv(name); });
    EXPECT_EQ(caps.depth, depth) << term;
    caps.sixel = true;  // as the start-up query finds it
    PictureEncoder encoder(caps, ChoosePictureKind(caps));
    ASSERT_EQ(encoder.kind(), PictureKind::kSixel) << term;
    std::string bytes;
    encoder.Encode(bands, {}, {80, 25}, 8, 16, bytes);
    const std::vector<Rgb> palette = SixelPalette(bytes);
    for (int colour = 0; colour < 16; ++colour) {
      const Rgb rgb = TextRgb(colour);
      EXPECT_TRUE(std::any_of(palette.begin(), palette.end(),
                              [&](const Rgb& entry) { return Near(entry, rgb); }))
          << term << ": no register near text colour " << colour << " (" << int{rgb[0]} << ","
          << int{rgb[1]} << "," << int{rgb[2]} << ")";
    }
  }
}

// The block mosaic is text: its colours stay within what the terminal's name promises.
TEST(TerminalPicture, SymbolsUseOnlyTheTerminalsTextColours) {
  const ScopedVariable term_variable("TERM", "xterm");
  const ScopedVariable colorterm("COLORTERM", nullptr);
  PictureEncoder encoder({.depth = ColourDepth::kAnsi16}, PictureKind::kSymbols);
  std::string bytes;
  encoder.Encode(ColourBands(), {}, {80, 25}, 8, 16, bytes);
  EXPECT_EQ(bytes.find("38;2;"), std::string::npos);
  EXPECT_EQ(bytes.find("48;2;"), std::string::npos);
  EXPECT_EQ(bytes.find("38;5;"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b["), std::string::npos);
}

// Where a screen goes: text where the terminal holds it, a picture where it does not, the
// notice only where not even a picture is readable. Too narrow or too short by one is enough.
TEST(TerminalPicture, LookDependsOnWhatTheTerminalHolds) {
  struct Case {
    int mode;
    TermSize size, needed;
    ScreenLook look;
  };
  const Case cases[] = {
      {0, {80, 25}, {80, 25}, ScreenLook::kText},
      {0, {200, 60}, {80, 43}, ScreenLook::kText},
      {0, {80, 24}, {80, 43}, ScreenLook::kPicture},
      {0, {80, 24}, {80, 25}, ScreenLook::kPicture},
      {0, {79, 50}, {80, 25}, ScreenLook::kPicture},
      {0, {40, 12}, {80, 25}, ScreenLook::kPicture},
      {0, {39, 12}, {80, 25}, ScreenLook::kNotice},
      {0, {40, 11}, {80, 25}, ScreenLook::kNotice},
      {9, {200, 60}, {80, 25}, ScreenLook::kPicture},
      {8, {40, 12}, {80, 25}, ScreenLook::kPicture},
      {9, {39, 30}, {80, 25}, ScreenLook::kNotice},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookFor(c.mode, c.size, c.needed), c.look)
        << "mode " << c.mode << " in " << c.size.columns << " x " << c.size.rows;
  }
}

// A cell for each character, centred above the spare bottom row, only where all fit.
TEST(TerminalPicture, CharacterCellsOnlyWhereTheWholeGridFits) {
  struct Case {
    TermSize size;
    PictureGrid grid;
    PicturePlace place;
  };
  const Font& font = DefaultFont14();
  const Case cases[] = {
      {{80, 26}, {80, 25, &font}, {0, 0, 80, 25}},
      {{100, 40}, {80, 25, &font}, {10, 7, 80, 25}},
      {{200, 60}, {80, 43, &font}, {60, 8, 80, 43}},
      {{80, 25}, {80, 25, &font}, {0, 0, 0, 0}},
      {{79, 60}, {80, 25, &font}, {0, 0, 0, 0}},
      {{80, 26}, {0, 0, nullptr}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PicturePlace place = PlaceCharacterCells(c.size, c.grid);
    EXPECT_EQ(std::tie(place.left, place.top, place.columns, place.rows),
              std::tie(c.place.left, c.place.top, c.place.columns, c.place.rows))
        << c.size.columns << " x " << c.size.rows;
  }
}

// A terminal's cell as the picture's bytes leave it: symbol and true colours.
struct SymbolCell {
  char32_t ch = 0;
  std::string fore;
  std::string back;
};

std::vector<std::vector<SymbolCell>> SymbolCells(const std::string& bytes, int columns, int rows) {
  std::vector<std::vector<SymbolCell>> cells(static_cast<std::size_t>(rows),
                                             std::vector<SymbolCell>(columns));
  int row = 0, column = 0;
  std::string fore, back;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
      const std::string params = bytes.substr(i + 2, end - i - 2);
      if (end < bytes.size() && bytes[end] == 'H') {
        row = std::stoi(params) - 1;
        column = params.find(';') == std::string::npos
                     ? 0
                     : std::stoi(params.substr(params.find(';') + 1)) - 1;
      } else if (end < bytes.size() && bytes[end] == 'm') {
        // chafa sets both colours in one sequence: 38;2;r;g;b and 48;2;r;g;b.
        const std::regex colour("([34])8;2;([0-9]+;[0-9]+;[0-9]+)");
        for (auto it = std::sregex_iterator(params.begin(), params.end(), colour);
             it != std::sregex_iterator(); ++it) {
          ((*it)[1] == "3" ? fore : back) = (*it)[2];
        }
      }
      i = end + 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < bytes.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (row >= 0 && row < rows && column >= 0 && column < columns) {
      cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = {ch, fore, back};
    }
    ++column;
  }
  return cells;
}

std::string RgbText(const Rgb& rgb) {
  return std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
}

// Where the terminal has a cell for each character, the block picture of a text screen keeps
// each character in its own cell, in its own colours, and shows it as the very letter, digit
// or line. Neighbours differ in both colours, so a cell straddling two characters would show.
// Shrunk to the 8 x 8 of the symbol matching a few glyphs come out alike: those may show as
// their twin.
TEST(TerminalPicture, SymbolsKeepEachCharacterInItsCell) {
  const std::string lines[] = {
      "Kelvorantix Effects: ColorPrint rows 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      "The quick brown fox jumps over the lazy dog (){}[]<>+-*/=?!#$%&@^_~;:,.",
      "\xB3\xB4\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xD9\xDA",
  };
  const std::map<char32_t, std::u32string> twins = {
      {U'e', U"c"}, {U'O', U"U"}, {U'U', U"O"}, {U'l', U"Ii"}, {U'i', U"Il"}, {U'I', U"il"}};
  const ScopedVariable term_variable("TERM", "xterm-direct");
  Console con;
  for (int row = 0; row < 3; ++row) {
    const std::string& line = lines[row];
    for (std::size_t column = 0; column < line.size(); ++column) {
      const int offset = (row * 80 + static_cast<int>(column)) * 2;
      const int colour = static_cast<int>(column + static_cast<std::size_t>(row));
      const int fore = 8 + colour % 8;
      const int back = (colour + 3) % 8;
      con.PokeVideo(offset, static_cast<uint8_t>(line[column]));
      con.PokeVideo(offset + 1, back * 16 + fore);
    }
  }
  Picture picture;
  RenderScreen(con, true, picture);
  PictureEncoder encoder({.depth = ColourDepth::kTrue}, PictureKind::kSymbols);
  std::string bytes;
  encoder.Encode(picture, GridOf(con), {80, 26}, 8, 16, bytes);
  const auto cells = SymbolCells(bytes, 80, 25);
  for (int row = 0; row < 3; ++row) {
    const std::string& line = lines[row];
    for (std::size_t column = 0; column < line.size(); ++column) {
      const SymbolCell& cell = cells[static_cast<std::size_t>(row)][column];
      const auto code = static_cast<uint8_t>(line[column]);
      const int attr = con.video((row * 80 + static_cast<int>(column)) * 2 + 1);
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
      EXPECT_EQ(cell.back, RgbText(TextRgb(attr >> 4))) << where;
      if (code == ' ') continue;
      const char32_t ch = Cp437ToUnicode(code);
      const auto twin = twins.find(ch);
      EXPECT_TRUE(cell.ch == ch ||
                  (twin != twins.end() && twin->second.find(cell.ch) != std::u32string::npos))
          << where << ": U+" << std::hex << static_cast<uint32_t>(cell.ch);
      EXPECT_EQ(cell.fore, RgbText(TextRgb(attr & 15))) << where;
    }
  }
}

}  // namespace
}  // namespace kx
