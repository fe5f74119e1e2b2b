#include "fx/printed_screen.h"

#include <algorithm>
#include <vector>

#include "console/cp437.h"
#include "terminal/screen.h"

namespace kx::fx {

namespace {

struct Cell {
  uint8_t code = ' ';
  uint8_t attribute = 0;
};

std::vector<Cell> ReadCells(const Console& con) {
  std::vector<Cell> cells;
  for (int at = 0; at < con.rows() * con.columns() * 2; at += 2) {
    cells.push_back({con.video(at), con.video(at + 1)});
  }
  return cells;
}

// A blank on the ground's background, whatever foreground it was cleared or scrolled in with.
bool IsGround(const Cell& cell, int ground) {
  return cell.code == ' ' && (cell.attribute >> 4 & 7) == (ground >> 4 & 7);
}

class LineWriter {
 public:
  LineWriter(const PrintStyle& style, int cell_width) : style_(style), cell_width_(cell_width) {}

  void Add(const Cell& cell) {
    const bool ground_back = (cell.attribute >> 4 & 7) == (style_.ground >> 4 & 7);
    const bool clear = !style_.paint_ground && ground_back;
    std::string sgr;
    if (style_.colour) {
      const int fore = cell.attribute & 15;
      const bool own = style_.own_fore || fore != (style_.ground & 15);
      sgr = clear && !own ? "39" : SgrColour(kDepth, fore, false);
      sgr += ";" + (clear ? std::string("49") : SgrColour(kDepth, cell.attribute >> 4 & 7, true));
    }
    const auto [first, second] = cell_width_ == 2
                                     ? DoubledGlyph(cell.code)
                                     : std::pair{Cp437ToUnicode(cell.code), U' '};
    std::string glyphs;
    AppendUtf8(glyphs, first);
    if (cell_width_ == 2) AppendUtf8(glyphs, second);
    if (sgr != sgr_) pending_ += "\x1b[" + sgr + "m";
    sgr_ = sgr;
    pending_ += glyphs;
    // Ground at the end of a line is cut; anything else keeps what came before it.
    if (!IsGround(cell, style_.ground) || (style_.colour && style_.paint_ground)) {
      line_ += pending_;
      pending_.clear();
      wrote_colour_ = style_.colour;
    }
  }

  std::string Finish() {
    std::string line = line_ + (wrote_colour_ ? "\x1b[0m" : "") + "\n";
    line_.clear();
    pending_.clear();
    sgr_.clear();
    wrote_colour_ = false;
    return line;
  }

 private:
  static constexpr ColourDepth kDepth = ColourDepth::kAnsi16;
  const PrintStyle& style_;
  int cell_width_;
  std::string line_;
  std::string pending_;
  std::string sgr_;
  bool wrote_colour_ = false;
};

}  // namespace

std::string PrintedScreen(const Console& con, const PrintStyle& style) {
  if (con.mode() != 0) return "";  // letters of pixels are no text
  const std::vector<Cell> cells = ReadCells(con);
  // A screen cleared away, in whatever colour, shows nothing to print.
  if (std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.code == ' '; })) {
    return "";
  }
  const int columns = con.columns();
  int top = con.rows(), bottom = -1, left = columns, right = -1;
  for (int row = 0; row < con.rows(); ++row) {
    for (int column = 0; column < columns; ++column) {
      if (IsGround(cells[static_cast<std::size_t>(row * columns + column)], style.ground)) continue;
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  std::string out;
  LineWriter writer(style, CellWidth(columns));
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      writer.Add(cells[static_cast<std::size_t>(row * columns + column)]);
    }
    out += writer.Finish();
  }
  return out;
}

}  // namespace kx::fx
