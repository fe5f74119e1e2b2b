// CenterPrint: a text centred along a row or down a column.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

// The first cell of a text centred in a line of `cells`; an odd spare cell goes to the end.
int16_t CentredStart(int cells, int length) {
  return Wrap16(Div16(Wrap16(cells - length), 2) + 1);
}

void SetModeColors(Console& con, const std::string& Mode, int16_t Fore, int16_t Back) {
  if (Mode == "G") {
    con.SetColors(Fore);
  } else if (Mode == "T") {
    con.SetColors(Fore, Back);
  }
}

void PrintDown(Console& con, const std::string& Text, int16_t first_row, int16_t column) {
  int16_t row = first_row;
  const int length = Len(Text);
  for (int position = 1; position <= length; ++position) {
    con.LocateCursor(row, column);
    con.PutText(Substring(Text, position, 1));
    row = Wrap16(row + 1);
  }
}

}  // namespace

void CenterPrint(Console& con, std::string& Mode, std::string& Direction, std::string& Text,
                 int16_t& Fore, int16_t& Back, int16_t& RowClm) {
  const int16_t columns = con.ScreenColumns();
  const int16_t rows = con.ScreenRows();
  SetModeColors(con, Mode, Fore, Back);
  if (Direction == "H") {
    con.LocateCursor(RowClm, CentredStart(columns, Len(Text)));
    con.PutText(Text);
  } else if (Direction == "V") {
    PrintDown(con, Text, CentredStart(rows, Len(Text)), RowClm);
  }
  ClearArguments(Mode, Direction, Text, Fore, Back, RowClm);
  ResetColors(con);
}

}  // namespace kx
