// The machine's text screen drawn on a terminal: one terminal cell for each cell of the
// 80-column grids, two for each of the 40-column grid, so the screen keeps its shape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../text/cell_look.h"

namespace kx {

struct TerminalCaps {
  ColourDepth depth = ColourDepth::kAnsi16;
  bool synchronized = false;  // DEC private mode 2026
  bool sixel = false;
  bool kitty = false;
};

// What TERM, COLORTERM and TERM_PROGRAM tell, read through lookup (getenv in a real run).
TerminalCaps CapsFromEnvironment(const std::function<const char*(const char*)>& lookup);

struct TermSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TermSize&) const = default;
};

// The terminal size the machine's current screen needs.
inline TermSize NeededSize(const Console& con) {
  return {con.columns() * CellWidth(con.columns()), con.rows()};
}

// The colour around the emulated screen: the whole terminal is painted in it.
inline constexpr int kBorderColour = 0;

// Turns frames of the text screen into the fewest bytes that bring the terminal up to
// date: only changed cells (solid ones as coloured spaces), cursor moves only where a gap must be
// skipped, SGR only when colours change, the whole frame inside a synchronized update where the
// terminal has it. The terminal must have autowrap off (the cursor stays in the last column).
class TextScreenEncoder {
 public:
  static constexpr std::size_t kSyncAbove = 1024;  // bytes of a frame worth synchronizing

  explicit TextScreenEncoder(const TerminalCaps& caps) : caps_(caps) {}

  // Draws only `rows` rows of the screen from `first_row` (0-based), in the rows below the
  // cursor position the terminal saved (ESC 7), and clears nothing around them: the screen
  // inline in the terminal's normal screen.
  // With centred, the rows sit in the middle of a terminal wider than the screen.
  void SetInline(int first_row, int rows, bool centred = false);
  // Inline, the cells on this attribute's background take the terminal's own background, and
  // text on them in its foreground the terminal's own text colour: the rows sit on a light
  // theme's background as on a dark one's, with no band of the machine's black (-1: none);
  // with keep_fore the text keeps its own colour there.
  void SetInlineGround(int attribute, bool keep_fore = false);

  // Appends the bytes for the machine's screen now; nothing when nothing changed.
  void Encode(const Console& con, bool blink_visible, TermSize size, std::string& out);
  // Forgets what the terminal shows: the next frame clears it and draws everything.
  void Invalidate() { valid_ = false; }
  // The last Encode cleared the whole terminal first.
  bool cleared() const { return cleared_; }
  // Something else has written to the terminal: the cursor and colours are unknown.
  void ForgetCursor() {
    cursor_row_ = cursor_column_ = -1;
    fore_ = back_ = -1;
  }
  // UTF-8 bytes of the cells the last Encode changed: what any encoding must send at least.
  std::size_t changed_cell_bytes() const { return changed_cell_bytes_; }
  // What the changed cells alone need: their glyphs, each run of neighbouring changed cells
  // placed with an absolute cursor move.
  std::size_t changed_cells_placed_bytes() const { return changed_cell_bytes_ + placement_bytes_; }

 private:
  static std::size_t PlacementBytes(int row, int column);
  struct Cell {
    char32_t ch = 0;  // 0: unknown
    uint8_t fore = 0;
    uint8_t back = 0;
    bool operator==(const Cell&) const = default;
  };
  static void MakeSolidBlank(Cell& cell);
  void BuildWanted(const Console& con, bool blink_visible);
  void Layout(const Console& con, TermSize size, std::string& body);
  std::string Place(int row, int column) const;
  void MoveTo(int row, int column, std::string& body);
  std::string Across(int row, int from, int to) const;
  void SetColours(const Cell& cell, std::string& body);
  int ForeCode(const Cell& cell) const;
  int BackCode(const Cell& cell) const;
  void WriteRow(int row, std::string& body);

  TerminalCaps caps_;
  int inline_first_ = 0;
  int inline_rows_ = 0;  // 0: the whole screen, centred in the terminal
  bool inline_centred_ = false;
  int ground_ = -1;      // inline, the attribute shown in the terminal's own colours
  bool keep_ground_fore_ = false;
  bool valid_ = false;
  bool cleared_ = false;
  TermSize size_;
  TermSize needed_;  // what the screen needed at the last layout
  int width_ = 0;    // terminal cells of the emulated screen
  int height_ = 0;
  int left_ = 0;  // where it sits, centred
  int top_ = 0;
  std::vector<Cell> wanted_;
  std::vector<Cell> shown_;
  int cursor_row_ = -1;  // -1: unknown
  int cursor_column_ = -1;
  int fore_ = -1;  // SGR in force (a colour, kTerminalColour), -1: unknown
  int back_ = -1;
  std::size_t changed_cell_bytes_ = 0;
  std::size_t placement_bytes_ = 0;
};

// Paints the whole terminal in the border colour, but for the rectangle of width x height
// cells at left, top (where the screen goes), and leaves that colour set.
std::string ClearInBorder(ColourDepth depth, TermSize size, int left = 0, int top = 0,
                          int width = 0, int height = 0);

// The centred notice for a terminal smaller than the screen needs, replacing everything: the
// size needed first, then the terminal's own, in the longest wording that fits it whole.
std::string TooSmallNotice(TermSize size, TermSize needed,
                           ColourDepth depth = ColourDepth::kAnsi16);

}  // namespace kx
