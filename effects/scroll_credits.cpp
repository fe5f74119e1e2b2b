// ScrollCredits: the credits table rolled up a 40 x 25 text screen, a line at a time.
#include <string>

#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

// The table as the roll holds it while it runs: three parallel arrays in table order.
struct CreditArrays {
  NumberArray fore{0, kCreditRows - 1};
  NumberArray back{0, kCreditRows - 1};
  TextArray text{0, kCreditRows - 1};
};

void Load(CreditArrays& arrays) {
  const CreditRow* table = CreditsTable();
  for (int k = 0; k < kCreditRows; ++k) {
    arrays.fore[k] = table[k].fore;
    arrays.back[k] = table[k].back;
    arrays.text[k] = table[k].text;
  }
}

void SetUpScreen(Console& con) {
  con.SetScreenMode(0);
  con.SetTextSize(40, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.WaitSeconds(1);
}

// One scroll of the whole 40 x 25 screen up by a line, blank lines in attribute 0. The BIOS
// hands the record back unchanged, so it is set once for the whole roll.
void SetWholeScreenScroll(Regs& regs) {
  regs.ax = 0x0601;
  regs.bx = 0;
  regs.cx = 0;
  regs.dx = 0x1827;
}

// Each line enters on the bottom row, stays there for the pause and is pushed up a row.
void Roll(Console& con, const CreditArrays& arrays, float& pause) {
  const int columns = con.ScreenColumns();
  const int rows = con.ScreenRows();
  Regs& regs = VideoRegisters(con);
  SetWholeScreenScroll(regs);
  for (int k = 0; k <= arrays.text.Upper(); ++k) {
    const std::string& text = arrays.text[k];
    con.LocateCursor(Wrap16(rows), Div16(columns - Len(text), 2));
    con.SetColors(arrays.fore[k], arrays.back[k]);
    con.PutText(text);
    Delay(con, pause);
    con.CallVideoBios(regs);
  }
}

// The screen closes towards its middle line.
void CloseScreen(Console& con) {
  int16_t kind = 2;
  std::string direction = "I";
  int16_t lines = 1;
  int16_t top = 1;
  int16_t left = 1;
  int16_t bottom = 25;
  int16_t right = 40;
  float pause = 0.01f;
  ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
}

}  // namespace

void ScrollCredits(Console& con, float& Pause) {
  CreditArrays arrays;
  Load(arrays);
  SetUpScreen(con);
  Roll(con, arrays, Pause);
  con.WaitSeconds(4);
  CloseScreen(con);
  ClearArguments(Pause);
  ResetColors(con);
}

}  // namespace kx
