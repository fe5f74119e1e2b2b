// TextBox: a framed box with a cleared interior, an optional shadow and an optional title.
#include <array>

#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

// Corners top-left, top-right, bottom-left, bottom-right, then the horizontal and the
// vertical edge.
using BorderChars = std::array<int, 6>;

BorderChars ChooseBorder(const std::string& border) {
  if (border == "A") return {42, 42, 42, 42, 42, 42};
  if (border == "B") return {219, 219, 219, 219, 219, 219};
  if (border == "D") return {201, 187, 200, 188, 205, 186};
  if (border == "N") return {32, 32, 32, 32, 32, 32};
  if (border == "M") return {36, 36, 36, 36, 36, 36};
  if (border == "S") return {218, 191, 192, 217, 196, 179};
  return {};  // an unknown style frames the box with code 0
}

// One edge row: a corner, the horizontal run and the other corner, written in one go.
void DrawEdge(Console& con, int16_t row, int16_t column, int left, int run, int right,
              int16_t InClms) {
  con.LocateCursor(row, column);
  std::string edge = Chr(left);
  edge += Repeat(InClms, static_cast<char>(run));
  edge += Chr(right);
  con.PutText(edge);
}

// The sides keep the frame's background and only the blanks between them take PanelBack. Going
// back to frame_back matters for the next row too, whose left side is written without setting
// colours.
void DrawInteriorRow(Console& con, int16_t row, int16_t LClm, int vertical, int16_t InClms,
                     int16_t PanelBack, int16_t frame_back) {
  con.LocateCursor(row, LClm);
  con.PutText(Chr(vertical));
  con.SetColors(std::nullopt, PanelBack);
  con.PutText(Spaces(InClms));
  con.SetColors(std::nullopt, frame_back);
  con.PutText(Chr(vertical));
}

void DrawTitle(Console& con, const std::string& Title, const std::string& TitlePos,
               int16_t TitleClr, int16_t TRow, int16_t LClm, int16_t BRow, int16_t InClms) {
  // Centres the title between the sides: with 10 interior columns and a 5-letter title the offset
  // is (10 - 5 + 3) / 2 = 4, leaving three columns free before it and two after.
  const int16_t offset = Div16(InClms - Len(Title) + 3, 2);
  // The colour is packed as foreground * 16 + background: 225 gives 14 on 1.
  con.SetColors(Div16(TitleClr, 16), Mod16(TitleClr, 16));
  if (TitlePos == "T") {
    con.LocateCursor(TRow, Wrap16(LClm + offset));
  } else if (TitlePos == "B") {
    con.LocateCursor(BRow, Wrap16(LClm + offset));
  }
  // For a position other than "T" or "B" the title is written wherever the cursor already stood.
  con.PutText(Title);
}

}  // namespace

void TextBox(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
             std::string& Border, int16_t& Clr, int16_t& PanelBack, int16_t& ShadowNo,
             std::string& ShadowPos, std::string& Title, std::string& TitlePos, int16_t& TitleClr) {
  // Sizes strictly between the edges: rows 7 to 17 leave 9. With none, the loop below draws no
  // side rows.
  int16_t InRows = Wrap16(BRow - TRow - 1);
  int16_t InClms = Wrap16(RClm - LClm - 1);
  const BorderChars chars = ChooseBorder(Border);
  // Border is the caller's string, so it is emptied only after its characters are chosen.
  Border.clear();

  const int16_t frame_back = Mod16(Clr, 16);
  con.SetColors(Div16(Clr, 16), frame_back);
  DrawEdge(con, TRow, LClm, chars[0], chars[4], chars[1], InClms);
  for (int r = 1; r <= InRows; ++r) {
    DrawInteriorRow(con, Wrap16(TRow + r), LClm, chars[5], InClms, PanelBack, frame_back);
  }
  DrawEdge(con, BRow, LClm, chars[2], chars[4], chars[3], InClms);

  if (ShadowNo != 0) BoxShadow(con, TRow, LClm, BRow, RClm, ShadowNo, ShadowPos, InRows, InClms);
  // The title follows the frame because it overwrites part of an edge row.
  if (!Title.empty()) DrawTitle(con, Title, TitlePos, TitleClr, TRow, LClm, BRow, InClms);

  Title.clear();
  TitleClr = 0;
  ResetColors(con);
}

}  // namespace kx
