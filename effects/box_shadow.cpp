// BoxShadow: the part of a box's silhouette, moved one row and two columns toward a corner,
// that sticks out from under the box.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

struct StripOrigins {
  int row = 0;  // the horizontal strip
  int column = 0;
  int first_row = 0;  // the vertical strip
  int strip_column = 0;
};

StripOrigins ChooseOrigins(const std::string& pos, int TRow, int LClm, int BRow, int RClm) {
  if (pos == "NW") return {TRow - 1, LClm - 2, TRow, LClm - 2};
  if (pos == "SW") return {BRow + 1, LClm - 2, TRow + 1, LClm - 2};
  if (pos == "NE") return {TRow - 1, LClm + 2, TRow, RClm + 1};
  if (pos == "SE") return {BRow + 1, LClm + 2, TRow + 1, RClm + 1};
  return {};  // no origin: the first placement, at row 0, is refused
}

struct ShadowStyle {
  int16_t fore = 0;
  bool see_through = false;  // writes back what each cell already shows
  std::string text;
};

ShadowStyle ChooseStyle(int16_t ShadowNo) {
  if (ShadowNo == 1) return {0, false, " "};
  if (ShadowNo == 2) return {8, true, ""};
  if (ShadowNo == 3) return {8, false, Chr(177)};
  return {};  // an unknown style writes nothing
}

// Writes one shadow cell at the cursor, which then advances as any write makes it.
void ShadeAtCursor(Console& con, const ShadowStyle& style) {
  if (!style.see_through) {
    con.PutText(style.text);
    return;
  }
  const int16_t row = con.CursorRow();
  const int16_t column = con.CursorColumn();
  con.PutText(Chr(con.ScreenCharAt(row, column)));
}

void PlaceCell(Console& con, const ShadowStyle& style, int row, int column) {
  con.LocateCursor(Wrap16(row), Wrap16(column));
  con.SetColors(style.fore, 0);
}

}  // namespace

void BoxShadow(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
               int16_t& ShadowNo, std::string& ShadowPos, int16_t& InRows, int16_t& InClms) {
  const StripOrigins at = ChooseOrigins(ShadowPos, TRow, LClm, BRow, RClm);
  ShadowPos.clear();
  const ShadowStyle style = ChooseStyle(ShadowNo);

  for (int i = 0; i <= InClms + 1; ++i) {
    PlaceCell(con, style, at.row, at.column + i);
    ShadeAtCursor(con, style);
  }
  for (int j = 0; j <= InRows; ++j) {
    PlaceCell(con, style, at.first_row + j, at.strip_column);
    ShadeAtCursor(con, style);
    ShadeAtCursor(con, style);
  }

  ShadowNo = 0;
  ResetColors(con);
}

}  // namespace kx
