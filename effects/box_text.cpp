// BoxText: coloured lines of text placed one per row inside a box.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

struct Placement {
  int first_row = 0;  // line i goes on first_row + i
  bool centred = true;
};

Placement ChoosePlacement(const std::string& pos, int TRow) {
  if (pos == "FC") return {TRow, true};
  if (pos == "FL") return {TRow, false};
  if (pos == "SC") return {TRow + 1, true};
  if (pos == "SL") return {TRow + 1, false};
  return {0, true};  // centred across the box, but from the top of the screen
}

// Centred lines take the foreground from the rounded quotient, so a background part of 8
// or more can lift it by one; left-aligned lines take the plain quotient.
void SetLineColors(Console& con, int16_t code, bool centred) {
  const int16_t fore = centred ? RoundTo16(code / 16.0) : Div16(code, 16);
  con.SetColors(fore, Mod16(code, 16));
}

int16_t LineColumn(const Placement& place, int16_t LClm, int16_t RClm, const std::string& line) {
  if (!place.centred) return Wrap16(LClm + 1);
  const int16_t offset = Div16(RClm - LClm - Len(line) + 2, 2);
  return Wrap16(LClm + offset);
}

}  // namespace

void BoxText(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
             std::string& TextPos, NumberArray& LineClr, TextArray& LineText, int16_t& LineCount) {
  const Placement place = ChoosePlacement(std::string(TextPos), TRow);
  for (int i = 1; i <= LineCount; ++i) {
    SetLineColors(con, LineClr[i], place.centred);
    const int16_t column = LineColumn(place, LClm, RClm, LineText[i]);
    con.LocateCursor(Wrap16(place.first_row + i), column);
    con.PutText(LineText[i]);
  }

  ClearArguments(TRow, LClm, BRow, RClm, TextPos);
  LineClr.Reset();
  LineText.Reset();
  LineCount = 0;
  ResetColors(con);
}

}  // namespace kx
