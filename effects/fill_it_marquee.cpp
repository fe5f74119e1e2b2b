// FillIt covers the screen with a pattern in random colours; Marquee runs lights around a
// rectangle until a key is pressed.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

const std::string kFillPattern = "*AbCdEfGh*";
const std::string kLightRun = "  *   *   *   *   *   *   *   *   *   * ";
constexpr int kStepsPerCycle = 5;

// ---- FillIt ----

// floor(unit * span + 1): a colour from 1 to span. Worked in double so that the largest unit
// cannot round up to span + 1.
int16_t RandomColor(Console& con, int span) {
  return Wrap16(FloorToInt(double{con.RandomUnit()} * span + 1));
}

int16_t NextBackground(Console& con, const std::string& RandomBack, int16_t back) {
  if (RandomBack == "N") return 0;
  if (RandomBack == "Y") return RandomColor(con, 7);
  return back;
}

void FillInText(Console& con, const std::string& RandomBack, int count) {
  int16_t back = 0;
  for (int pattern = 1; pattern <= count; ++pattern) {
    back = NextBackground(con, RandomBack, back);
    const int16_t fore = RandomColor(con, 15);
    con.SetColors(fore, back);
    con.PutText(kFillPattern);
  }
}

void FillInGraphics(Console& con, int count) {
  for (int pattern = 1; pattern <= count; ++pattern) {
    con.SetColors(RandomColor(con, 15));
    con.PutText(kFillPattern);
  }
}

// The closing row lands in the bottom-right cell; moving the cursor home afterwards cancels
// the pending line break, so nothing scrolls.
void CloseFill(Console& con, int16_t rows, int16_t columns) {
  con.LocateCursor(rows, 1);
  con.PutText(Repeat(columns, 'X'));
}

// ---- Marquee ----

struct Frame {
  int16_t top, left, bottom, right;
  int16_t first_side, second_side;
  int16_t width;
};

void DrawEdgeRows(Console& con, const std::string& Direction, const std::string& lights,
                  const Frame& f, int s) {
  int top_start = 0;
  if (Direction == "L") {
    top_start = s;
  } else if (Direction == "R") {
    top_start = 6 - s;
  } else {
    return;
  }
  con.LocateCursor(f.top, f.left);
  con.PutText(Substring(lights, top_start, f.width));
  con.LocateCursor(f.bottom, f.left);
  con.PutText(Substring(lights, 6 - top_start, f.width));
}

// The second side carries the first side's lights mirrored top to bottom.
void DrawSides(Console& con, const Frame& f, int s) {
  for (int r = f.top + 1; r <= f.bottom; ++r) {
    const std::string light = (r + s) % 4 == 1 ? "*" : " ";
    con.LocateCursor(Wrap16(r), f.first_side);
    con.PutText(light);
    con.LocateCursor(Wrap16(f.bottom + f.top - r + 1), f.second_side);
    con.PutText(light);
  }
}

void DiscardWaitingKeys(Console& con) {
  while (!con.PollKey().empty()) {
  }
}

Frame MarqueeFrame(const std::string& Direction, int16_t TRow, int16_t LClm, int16_t BRow,
                   int16_t RClm) {
  Frame f{TRow, LClm, BRow, RClm, 0, 0, Wrap16(RClm - LClm + 1)};
  if (Direction == "L") {
    f.first_side = RClm;
    f.second_side = LClm;
  } else if (Direction == "R") {
    f.first_side = LClm;
    f.second_side = RClm;
  }
  return f;
}

}  // namespace

void FillIt(Console& con, std::string& Mode, std::string& RandomBack) {
  const int16_t columns = con.ScreenColumns();
  const int16_t rows = con.ScreenRows();
  const int16_t count = Div16(Wrap16(rows * columns - columns), 10);
  con.LocateCursor(1, 1);
  con.SeedRandom(con.ClockSeconds());
  if (Mode == "T") {
    FillInText(con, RandomBack, count);
    CloseFill(con, rows, columns);
    con.SetColors(7, 0);
    con.LocateCursor(1, 1);
  } else if (Mode == "G") {
    FillInGraphics(con, count);
    CloseFill(con, rows, columns);
    con.SetColors(7);
    con.LocateCursor(1, 1);
  }
  ClearArguments(Mode, RandomBack);
  ResetColors(con);
}

void Marquee(Console& con, std::string& Direction, int16_t& Fore, int16_t& Back, int16_t& TRow,
             int16_t& LClm, int16_t& BRow, int16_t& RClm) {
  const Frame frame = MarqueeFrame(Direction, TRow, LClm, BRow, RClm);
  con.SetColors(Fore, Back);
  const std::string lights = kLightRun + kLightRun;
  DiscardWaitingKeys(con);
  while (con.PollKey().empty()) {
    for (int s = 1; s <= kStepsPerCycle; ++s) {
      DrawEdgeRows(con, Direction, lights, frame, s);
      DrawSides(con, frame, s);
    }
  }
  ClearArguments(Direction, Fore, Back, TRow, LClm, BRow, RClm);
  ResetColors(con);
}

}  // namespace kx
