// ScrollTextWindow: a text array shown in a window of the screen and scrolled with the
// keyboard until Esc.
#include <algorithm>

#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr int kEsc = 27;
constexpr int kUp = 72;
constexpr int kDown = 80;
constexpr int kPgUp = 73;
constexpr int kPgDn = 81;

struct TextWindow {
  int16_t top_row = 0;
  int16_t left_column = 0;
  int16_t bottom_row = 0;
  int16_t fore = 0;
  int16_t back = 0;
  int height = 0;
  int width = 0;
  int highest_top = 0;  // the top line at which the bottom row shows the last line
  int top = 1;          // the line shown on the top row
};

TextWindow MakeWindow(const TextArray& lines, int16_t Clr, int16_t TRow, int16_t LClm, int16_t BRow,
                      int16_t RClm) {
  TextWindow win;
  win.top_row = TRow;
  win.left_column = LClm;
  win.bottom_row = BRow;
  win.fore = Div16(Clr, 16);
  win.back = Mod16(Clr, 16);
  win.height = Wrap16(BRow - TRow + 1);
  win.width = Wrap16(RClm - LClm + 1);
  win.highest_top = lines.Upper() - win.height + 1;
  return win;
}

// An array shorter than the window has no top line above 1 to scroll to; it shows from
// its first line that the window can reach, and blank rows below its last line.
int FirstShownLine(const TextWindow& win, const TextArray& lines) {
  const int first = win.top > win.highest_top ? win.highest_top : win.top;
  if (win.highest_top >= 1) return first;
  return first < lines.Lower() ? lines.Lower() : first;
}

// The line left-justified in exactly the window's width: cut, or padded with spaces. Rows
// below the last line of a short array stay blank.
std::string FitLine(const TextArray& lines, int index, int width) {
  std::string buffer = Spaces(width);
  if (index > lines.Upper()) return buffer;
  const std::string& line = lines[index];
  buffer.replace(0, std::min(line.size(), buffer.size()), line, 0, buffer.size());
  return buffer;
}

void Draw(Console& con, const TextWindow& win, const TextArray& lines) {
  int i = FirstShownLine(win, lines);
  int r = win.top_row;
  do {
    const std::string buffer = FitLine(lines, i, win.width);
    con.LocateCursor(Wrap16(r), win.left_column);
    con.SetColors(win.fore, win.back);
    con.PutText(buffer);
    ++i;
    ++r;
  } while (r <= win.bottom_row);
}

// Moves the top line for a scroll key; says whether the window must be drawn again.
bool Scroll(TextWindow& win, int scan) {
  const int highest = win.highest_top >= 1 ? win.highest_top : 1;
  const int before = win.top;
  switch (scan) {
    case kUp:
      if (win.top != 1) --win.top;
      return win.top != before;
    case kDown:
      if (win.top < highest) ++win.top;
      return win.top != before;
    case kPgUp:
      win.top -= win.height;
      if (win.top < 1) win.top = 1;
      return true;
    case kPgDn:
      win.top += win.height;
      if (win.top > highest) win.top = highest;
      return true;
    default:
      return false;
  }
}

std::string WaitForKey(Console& con) {
  std::string key;
  while (key.empty()) key = con.PollKey();
  return key;
}

}  // namespace

void ScrollTextWindow(Console& con, TextArray& LineText, int16_t& Clr, int16_t& TRow, int16_t& LClm,
                      int16_t& BRow, int16_t& RClm) {
  TextWindow win = MakeWindow(LineText, Clr, TRow, LClm, BRow, RClm);
  Draw(con, win, LineText);
  for (;;) {
    const std::string key = WaitForKey(con);
    if (key.size() == 1) {
      if (CodeAt(key, 1) == kEsc) break;
      continue;
    }
    if (Scroll(win, CodeAt(key, 2))) Draw(con, win, LineText);
  }
  ResetColors(con);
}

}  // namespace kx
