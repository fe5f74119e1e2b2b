// The console's text screen services: screen modes and grids, colours, writing text as a
// program's PRINT does, the cursor, and reading the screen and text video memory back. In the
// graphics modes the same services draw into the pixels (graphics_services.cpp).
#include <algorithm>
#include <string>

#include "console/console.h"

namespace kx {

namespace {

constexpr int kBellFrequency = 800;
constexpr float kBellTicks = 4.5f;

// The grids a mode offers, for the refusal of any other.
std::string GridsOf(int mode) {
  // Keep these texts in step with ValidGrid, which makes the decision.
  if (mode == 0) return "mode 0: 80 x 25, 80 x 43 or 40 x 25";
  if (mode == 8) return "mode 8: 80 x 25";
  return "mode 9: 80 x 25 or 80 x 43";
}

// The refusal of a cell outside the grid names the coordinate that lies outside.
std::string OffGrid(const char* op, int row, int column, int rows, int columns) {
  // Called only when the cell is outside, so a row in range means the column is at fault.
  if (row < 1 || row > rows) return Refusal(op, "row", row, "rows " + Range(1, rows));
  return Refusal(op, "column", column, "columns " + Range(1, columns));
}

}  // namespace

// Any mode other than 0, 8 and 9 has no valid grid.
bool ValidGrid(int mode, int columns, int rows) {
  switch (mode) {
    case 0:
      return (columns == 80 && (rows == 25 || rows == 43)) || (columns == 40 && rows == 25);
    case 8:
      return columns == 80 && rows == 25;
    case 9:
      return columns == 80 && (rows == 25 || rows == 43);
    default:
      return false;
  }
}

// ---------------------------------------------------------------- screen set-up

void Console::SetUpScreen(int mode, int columns, int rows) {
  text_.SetUp(mode, columns, rows);
  graphics_.SetUp(mode);
  changes_.AddWhole();
  Charge(Cost::kModeSet);
}

void Console::SetScreenMode(int16_t mode) {
  if (Traced("SetScreenMode")) Trace("SetScreenMode", {int{mode}});
  if (mode != 0 && mode != 8 && mode != 9) {
    IllegalFunctionCall(Refusal("SetScreenMode", "mode", mode, "modes 0, 8 and 9"));
  }
  // Asking for the present mode does nothing: the screen is not cleared and no time is charged.
  if (mode == text_.mode()) return;
  const int columns = (mode == 0 && text_.columns() == 40) ? 40 : 80;
  // A mode change goes back to 25 rows, even from a grid of 43.
  SetUpScreen(mode, columns, 25);
}

// The grid is judged against the present mode, so 40 x 25 is accepted in mode 0 and refused in
// modes 8 and 9. Asking for the present grid keeps the screen's contents.
void Console::SetTextSize(int16_t columns, int16_t rows) {
  if (Traced("SetTextSize")) Trace("SetTextSize", {int{columns}, int{rows}});
  if (!ValidGrid(text_.mode(), columns, rows)) {
    IllegalFunctionCall("SetTextSize " + std::to_string(columns) + " x " + std::to_string(rows) +
                        " (" + GridsOf(text_.mode()) + ")");
  }
  if (columns == text_.columns() && rows == text_.rows()) return;
  SetUpScreen(text_.mode(), columns, rows);
}

// An absent colour stays as it is. Both values are checked before either is stored, so a refused
// call changes no colour.
void Console::SetColors(std::optional<int16_t> fore, std::optional<int16_t> back) {
  if (Traced("SetColors"))
    Trace("SetColors", {fore ? TraceValue(int{*fore}) : TraceValue(),
                        back ? TraceValue(int{*back}) : TraceValue()});
  const bool text = text_.mode() == 0;
  // Text foregrounds 16 to 31 set the attribute's top bit: foreground 20 on background 1 gives 128
  // + 16 + 4 = 148.
  const int max_fore = text ? 31 : 15;
  const int max_back = text ? 15 : (text_.mode() == 9 ? 63 : 15);
  if (fore && (*fore < 0 || *fore > max_fore)) {
    IllegalFunctionCall(Refusal("SetColors", "foreground", *fore, Range(0, max_fore)));
  }
  if (back && (*back < 0 || *back > max_back)) {
    IllegalFunctionCall(Refusal("SetColors", "background", *back, Range(0, max_back)));
  }
  if (fore) text_.SetFore(*fore);
  if (back) {
    text_.SetBack(*back);
    // Setting the background already shown marks nothing, which spares readers a redraw of the
    // whole screen.
    if (!text && graphics_.palette()[0] != *back) {
      // In the graphics modes the background is the display colour of attribute 0.
      graphics_.SetPalette(0, static_cast<uint8_t>(*back));
      changes_.AddWhole();
    }
  }
  Charge(Cost::kStatement);
}

void Console::ClearScreen() {
  if (Traced("ClearScreen")) Trace("ClearScreen", {});
  ClearCells();
  text_.MoveCursor(1, 1);
  Charge(Cost::kStatement);
}

// Leaves the cursor where it is; ClearScreen and control code 12 send it home themselves.
void Console::ClearCells() {
  if (text_.mode() != 0) {
    GfxClear();
    return;
  }
  // Blanks take the present colours, so a new background fills the whole grid, bottom row
  // included.
  const uint8_t attribute = text_.Attribute();
  for (int row = 1; row <= text_.rows(); ++row) {
    for (int column = 1; column <= text_.columns(); ++column) {
      StoreCell(row, column, ' ', attribute);
    }
  }
  Charge(Cost::kCellCleared, int64_t{text_.rows()} * text_.columns());
}

// ---------------------------------------------------------------- writing text

void Console::LocateCursor(int16_t row, int16_t column) {
  if (Traced("LocateCursor")) Trace("LocateCursor", {int{row}, int{column}});
  if (row < 1 || row > text_.rows() || column < 1 || column > text_.columns()) {
    IllegalFunctionCall(OffGrid("LocateCursor", row, column, text_.rows(), text_.columns()));
  }
  text_.MoveCursor(row, column);
  Charge(Cost::kStatement);
}

// A text that does not fit in the rest of the row starts on a new one. At column 70 of 80 the room
// is 11: 11 bytes stay, 12 move down. From column 1 a long text is not moved but wraps in
// WriteChar. Control codes count towards the length like other bytes.
void Console::PutText(const std::string& text) {
  if (Traced("PutText")) Trace("PutText", {text});
  const int column = text_.cursor_column();
  const int room = column > text_.columns() ? 0 : text_.columns() - column + 1;
  if (static_cast<int>(text.size()) > room && column != 1) LineBreak();
  for (const char ch : text) PutCharacter(static_cast<uint8_t>(ch));
  Charge(Cost::kStatement);
}

void Console::PutLine(const std::string& text) {
  if (Traced("PutLine")) Trace("PutLine", {text});
  const int column = text_.cursor_column();
  const int room = column > text_.columns() ? 0 : text_.columns() - column + 1;
  if (static_cast<int>(text.size()) > room && column != 1) LineBreak();
  for (const char ch : text) PutCharacter(static_cast<uint8_t>(ch));
  // A text that ends in the last column has not wrapped yet, so this break moves down one row and
  // leaves no blank line.
  LineBreak();
  Charge(Cost::kStatement);
}

void Console::PutCharacter(uint8_t ch) {
  // With control codes off, every byte is written as a character, 7 to 13 and 28 to 31 included.
  if (!control_codes_) {
    WriteChar(ch);
    return;
  }
  switch (ch) {
    case 7:
      tones_.Queue(kBellFrequency, static_cast<int64_t>(kBellTicks * kUnitsPerTick), now());
      return;
    case 9:
      Tab();
      return;
    case 10:
    // Codes 10 and 13 each break the line, so the pair moves down twice.
    case 13:
      LineBreak();
      return;
    case 11:
      text_.MoveCursor(1, 1);
      return;
    case 12:
      ClearCells();
      text_.MoveCursor(1, 1);
      return;
    case 28:
      // Stops at the right edge, and brings a cursor waiting past the edge back to the last
      // column.
      text_.MoveCursor(text_.cursor_row(), std::min(text_.cursor_column() + 1, text_.columns()));
      return;
    case 29:
      // A cursor past the edge counts as in the last column: from 81 on an 80-column grid it goes
      // to 79.
      text_.MoveCursor(text_.cursor_row(),
                       std::max(std::min(text_.cursor_column(), text_.columns()) - 1, 1));
      return;
    case 30:
      text_.MoveCursor(std::max(text_.cursor_row() - 1, 1), text_.cursor_column());
      return;
    case 31:
      // Unlike LineBreak, this can reach the bottom row.
      text_.MoveCursor(std::min(text_.cursor_row() + 1, text_.rows()), text_.cursor_column());
      return;
    default:
      WriteChar(ch);
  }
}

// The wrap is put off until another character comes: after column 80 the cursor rests at 81.
// Filling the last column of the scrolling area therefore does not scroll it.
void Console::WriteChar(uint8_t ch) {
  if (text_.cursor_column() > text_.columns()) LineBreak();
  StoreCell(text_.cursor_row(), text_.cursor_column(), ch, text_.Attribute());
  text_.MoveCursor(text_.cursor_row(), text_.cursor_column() + 1);
  Charge(text_.mode() == 0 ? Cost::kCharacter : Cost::kGlyph);
}

// Writes spaces over what is there up to the next stop at column 9, 17, 25 and so on. From column
// 3 it writes six and ends at 9; from 9 it writes eight, since at least one is written.
void Console::Tab() {
  do {
    WriteChar(' ');
  } while ((text_.cursor_column() - 1) % 8 != 0 && text_.cursor_column() <= text_.columns());
}

// Lines scroll within rows 1 to rows - 1. On 25 rows, a break on row 24 or 25 scrolls and leaves
// the cursor at row 24, column 1, so text on row 25 stays put.
void Console::LineBreak() {
  const int last = text_.rows() - 1;
  if (text_.cursor_row() >= last) {
    text_.MoveCursor(last, 1);
    ScrollArea();
  } else {
    text_.MoveCursor(text_.cursor_row() + 1, 1);
  }
}

void Console::ScrollArea() {
  const int last = text_.rows() - 1;  // the bottom row is outside the scrolling area
  if (text_.mode() != 0) {
    GfxScroll(1, 1, last, text_.columns(), 1, true, 0);
    return;
  }
  text_.ScrollUp(last, text_.Attribute());
  MarkTextRows(1, last);
  Charge(Cost::kCellCleared, int64_t{last} * text_.columns());
}

// All character output passes through here to reach either video memory or the pixels. In the
// graphics modes the attribute is not used: the glyph takes the low four bits of the foreground.
void Console::StoreCell(int row, int column, uint8_t ch, uint8_t attribute) {
  if (text_.mode() != 0) {
    GfxDrawGlyph(row, column, ch, static_cast<uint8_t>(text_.fore() & 15), false);
    return;
  }
  text_.StoreCell(row, column, ch, attribute);
  MarkTextRows(row, row);
}

// ---------------------------------------------------------------- reading the screen

int16_t Console::CursorRow() {
  const int rows = text_.rows();
  int row = text_.cursor_row();
  // A cursor past the right edge is reported where the next character would go. On 25 rows, row 10
  // gives 11, while rows 24 and 25 give 24, matching LineBreak.
  if (text_.cursor_column() > text_.columns()) row = row < rows - 1 ? row + 1 : rows - 1;
  if (Traced("CursorRow")) Trace("CursorRow", {}, row);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(row);
}

int16_t Console::CursorColumn() {
  // The other half of CursorRow's rule: past the edge reads as column 1. The stored cursor does
  // not move.
  const int column = text_.cursor_column() > text_.columns() ? 1 : text_.cursor_column();
  if (Traced("CursorColumn")) Trace("CursorColumn", {}, column);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(column);
}

int16_t Console::ScreenCharAt(int16_t row, int16_t column) {
  if (row < 1 || row > text_.rows() || column < 1 || column > text_.columns()) {
    // A refused read is traced before the throw, without a result; a good one is traced below with
    // its code.
    if (Traced("ScreenCharAt")) Trace("ScreenCharAt", {int{row}, int{column}});
    IllegalFunctionCall(OffGrid("ScreenCharAt", row, column, text_.rows(), text_.columns()));
  }
  const int code = text_.mode() == 0 ? text_.CharAt(row, column) : GfxCharAt(row, column);
  if (Traced("ScreenCharAt")) Trace("ScreenCharAt", {int{row}, int{column}}, code);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(code);
}

const Font& Console::cell_font() const {
  return cell_height() == 8 ? font8() : font14();
}

// ---------------------------------------------------------------- what changed

void Console::MarkTextRows(int first, int last) {
  // Text rows count from 1 and change rows from 0. In the graphics modes change rows are pixel
  // rows, so text rows must not be marked there.
  if (text_.mode() == 0) changes_.AddRows(first - 1, last - 1);
}

void Console::MarkVideoOffset(int offset) {
  const int cell = offset / 2;
  const int columns = text_.columns();
  // Bytes beyond the visible grid mark nothing: at 80 x 25 that is offset 4000 and up. Offset 325
  // is cell 162, which lies in row 2 counted from 0.
  if (text_.mode() != 0 || cell >= columns * text_.rows()) return;
  changes_.AddRows(cell / columns, cell / columns);
}

void Console::MarkPixelRows(int first, int last) {
  if (text_.mode() != 0) changes_.AddRows(first, last);
}

// ---------------------------------------------------------------- memory

int16_t Console::ScreenColumns() {
  const int value = text_.bios_columns();
  if (Traced("ScreenColumns")) Trace("ScreenColumns", {}, value);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(value);
}

int16_t Console::ScreenRows() {
  // The BIOS byte holds the rows minus one, and bios_rows() adds the one back.
  const int value = text_.bios_rows();
  if (Traced("ScreenRows")) Trace("ScreenRows", {}, value);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(value);
}

int16_t Console::PeekVideo(int32_t offset) {
  // Checked here because video() keeps only the low 16 bits, so offset 65536 would quietly read
  // byte 0.
  if (offset < 0 || offset >= kVideoBytes) {
    if (Traced("PeekVideo")) Trace("PeekVideo", {int64_t{offset}});
    IllegalFunctionCall(Refusal("PeekVideo", "offset", offset, Range(0, kVideoBytes - 1)));
  }
  const int value = text_.video(offset);
  if (Traced("PeekVideo")) Trace("PeekVideo", {int64_t{offset}}, value);
  Charge(Cost::kVideoByte);
  return static_cast<int16_t>(value);
}

void Console::PokeVideo(int32_t offset, int32_t value) {
  if (Traced("PokeVideo")) Trace("PokeVideo", {int64_t{offset}, int64_t{value}});
  // This check must come before SetVideo, which indexes the memory with the offset as given.
  if (offset < 0 || offset >= kVideoBytes) {
    IllegalFunctionCall(Refusal("PokeVideo", "offset", offset, Range(0, kVideoBytes - 1)));
  }
  // Only the low byte is stored: 321 becomes 65 and -1 becomes 255.
  text_.SetVideo(offset, static_cast<uint8_t>(value & 0xFF));
  MarkVideoOffset(offset);
  Charge(Cost::kVideoByte);
}

}  // namespace kx
