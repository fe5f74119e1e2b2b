// TeleType types a text out with clicks; ShootLetter shoots its letters into place from a gun.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr int kBarrelVertical = 186;    // double vertical line
constexpr int kBarrelHorizontal = 205;  // double horizontal line

void TypeClick(Console& con) {
  con.PlayTone(1000, 0.1f);
  con.PlayTone(20000, 0.1f);
  con.PlayTone(32500, 0.9f);
}

void ShotThump(Console& con) {
  con.PlayTone(150, 0.5f);
  con.PlayTone(37, 0.5f);
  con.PlayTone(100, 0.5f);
}

void PutAt(Console& con, int16_t row, int16_t column, const std::string& text) {
  con.LocateCursor(row, column);
  con.PutText(text);
}

// A counted loop from `from` to `to` by `step` (+1 or -1), the limit fixed on entry.
bool InRange(int value, int to, int step) {
  return step > 0 ? value <= to : value >= to;
}

// ---- TeleType ----

void SetTypingColors(Console& con, const std::string& Mode, int16_t Fore, int16_t Back) {
  if (Mode == "G") {
    con.SetColors(Fore);
  } else if (Mode == "T") {
    con.SetColors(Fore, Back);
  }
}

// The machine's own colours come back; in graphics mode the background is the palette's
// and stays as the caller left it.
void RestoreTypingColors(Console& con, const std::string& Mode) {
  if (Mode == "G") {
    con.SetColors(7);
  } else if (Mode == "T") {
    con.SetColors(7, 0);
  }
}

// ---- ShootLetter ----

// Blank columns between letters become the column step between them; 0 means adjacent.
int16_t LetterStep(int16_t spacing) {
  if (spacing > 0) spacing = Wrap16(spacing + 1);
  if (spacing == 0) spacing = 1;
  return spacing;
}

struct Flight {
  int16_t gun = 0;  // row (vertical) or column (horizontal) of the gun
  int step = 0;     // +1 or -1 along the flight
  int trail = 0;    // offset of the cell behind the letter
};

void FlyAlongColumn(Console& con, const std::string& letter, const Flight& flight, int16_t from,
                    int16_t to, int16_t column, float& Pause) {
  for (int row = from; InRange(row, to, flight.step); row += flight.step) {
    PutAt(con, Wrap16(row + flight.trail), column, " ");
    con.LocateCursor(Wrap16(row), column);
    if (letter == " ") return;
    con.PutText(letter);
    Delay(con, Pause);
  }
}

void ShootVertically(Console& con, const std::string& Direction, const std::string& Text,
                     int16_t FromRow, int16_t ToRow, int16_t FromClm, int16_t Spacing,
                     float& Pause) {
  const bool down = Direction == "D";
  const Flight flight{Wrap16(down ? FromRow - 2 : FromRow + 2), down ? 1 : -1, down ? -1 : 1};
  int16_t column = FromClm;
  const int length = Len(Text);
  for (int position = 1; position <= length; ++position) {
    ShotThump(con);
    PutAt(con, flight.gun, column, Chr(kBarrelVertical));
    FlyAlongColumn(con, Substring(Text, position, 1), flight, FromRow, ToRow, column, Pause);
    PutAt(con, flight.gun, column, " ");
    column = Wrap16(column + Spacing);
  }
}

void FlyAlongRow(Console& con, const std::string& letter, const Flight& flight, int16_t row,
                 int16_t from, int16_t to, float& Pause) {
  for (int column = from; InRange(column, to, flight.step); column += flight.step) {
    PutAt(con, row, Wrap16(column + flight.trail), " ");
    if (letter == " ") return;
    PutAt(con, row, Wrap16(column), letter);
    Delay(con, Pause);
  }
}

// ToClm and Spacing are the caller's: the landing column advances in ToClm itself.
void ShootHorizontally(Console& con, const std::string& Direction, const std::string& Text,
                       int16_t FromRow, int16_t FromClm, int16_t& ToClm, int16_t& Spacing,
                       float& Pause) {
  const bool left = Direction == "L";
  const Flight flight{Wrap16(left ? FromClm + 2 : FromClm - 2), left ? -1 : 1, left ? 1 : -1};
  if (!left) Spacing = Wrap16(-int{Spacing});
  const int16_t row = FromRow;
  PutAt(con, row, flight.gun, Chr(kBarrelHorizontal));
  const int length = Len(Text);
  for (int shot = 1; shot <= length; ++shot) {
    const int position = left ? shot : length - shot + 1;
    ShotThump(con);
    ToClm = Wrap16(ToClm + Spacing);
    FlyAlongRow(con, Substring(Text, position, 1), flight, row, FromClm, ToClm, Pause);
  }
  PutAt(con, row, flight.gun, " ");
}

}  // namespace

void TeleType(Console& con, std::string& Mode, std::string& Text, int16_t& Fore, int16_t& Back,
              int16_t& Row, int16_t& Clm, int16_t& RowStep, int16_t& ClmStep, float& Pause) {
  int16_t row = Row;
  int16_t column = Clm;
  SetTypingColors(con, Mode, Fore, Back);
  const int length = Len(Text);
  for (int position = 1; position <= length; ++position) {
    PutAt(con, row, column, Substring(Text, position, 1));
    TypeClick(con);
    Delay(con, Pause);
    column = Wrap16(column + ClmStep);
    row = Wrap16(row + RowStep);
  }
  con.PlayTone(3000, 1.0f);
  RestoreTypingColors(con, Mode);
  ClearArguments(Mode, Text, Fore, Back, Row, Clm, RowStep, ClmStep, Pause);
}

void ShootLetter(Console& con, std::string& Direction, std::string& Text, int16_t& Fore,
                 int16_t& FromRow, int16_t& ToRow, int16_t& FromClm, int16_t& ToClm,
                 int16_t& Spacing, float& Pause) {
  Spacing = LetterStep(Spacing);
  con.SetColors(Fore);
  if (Direction == "D" || Direction == "U") {
    ShootVertically(con, Direction, Text, FromRow, ToRow, FromClm, Spacing, Pause);
  } else if (Direction == "L" || Direction == "R") {
    ShootHorizontally(con, Direction, Text, FromRow, FromClm, ToClm, Spacing, Pause);
  }
  ClearArguments(Direction, Text, Fore, FromRow, ToRow, FromClm, ToClm, Spacing, Pause);
  ResetColors(con);
}

}  // namespace kx
