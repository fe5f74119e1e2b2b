// SlideClear and MoveText: areas shifted sideways through text video memory one column per
// step, or scrolled up and down a row per step by the video BIOS.
#include <optional>
#include <string>

#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr uint16_t kUpOneLine = 0x0601;    // function 06h, one line
constexpr uint16_t kDownOneLine = 0x0701;  // function 07h, one line

// Which way a sideways step runs: the columns are visited from the leading side to the
// trailing one, and each cell copies its neighbour on the trailing side.
struct Sideways {
  bool leftwards;
};

std::optional<Sideways> SidewaysFor(const std::string& direction) {
  if (direction == "L") return Sideways{true};
  if (direction == "R") return Sideways{false};
  return std::nullopt;
}

struct Area {
  int16_t top, left, bottom, right;
};

// Offsets wrap within the 64K of the video segment, as the adapter's addressing does.
int32_t CellOffset(int columns, int row, int column) {
  return Low16(((row - 1) * columns + column - 1) * 2);
}

void MoveCell(Console& con, int32_t to, int32_t from) {
  con.PokeVideo(to, con.PeekVideo(from));
  con.PokeVideo(Low16(to + 1), con.PeekVideo(Low16(from + 1)));
}

void ShiftColumn(Console& con, int columns, const Area& area, int column, bool trailing,
                 int source_step) {
  for (int row = area.top; row <= area.bottom; ++row) {
    const int32_t at = CellOffset(columns, row, column);
    if (trailing) {
      con.PokeVideo(at, ' ');
    } else {
      MoveCell(con, at, Low16(at + source_step));
    }
  }
}

void ShiftArea(Console& con, int columns, const Area& area, Sideways way) {
  if (way.leftwards) {
    for (int column = area.left; column <= area.right; ++column) {
      ShiftColumn(con, columns, area, column, column == area.right, 2);
    }
  } else {
    for (int column = area.right; column >= area.left; --column) {
      ShiftColumn(con, columns, area, column, column == area.left, -2);
    }
  }
}

// An area without rows has no cell to visit, so its columns are not walked: such a step
// costs only its pause.
void SidewaysStep(Console& con, int columns, const Area& area, Sideways way, float& pause) {
  if (area.top <= area.bottom) ShiftArea(con, columns, area, way);
  Delay(con, pause);
}

void SidewaysSteps(Console& con, int columns, int steps, const Area& area, Sideways way,
                   float& pause) {
  for (int step = 0; step < steps; ++step) SidewaysStep(con, columns, area, way, pause);
}

// One-line scrolls until the contents of one edge row have crossed the area. bx is left as
// the last BIOS call returned it, so the rows brought in take that call's fill attribute.
void VerticalSteps(Console& con, uint16_t function_and_line, const Area& area, float& pause) {
  Regs& regs = VideoRegisters(con);
  regs.ax = function_and_line;
  const int steps = Wrap16(area.bottom - area.top);
  for (int step = 0; step < steps; ++step) {
    regs.cx = PackRowColumn(area.top, area.left);
    regs.dx = PackRowColumn(area.bottom, area.right);
    con.CallVideoBios(regs);
    Delay(con, pause);
  }
}

}  // namespace

void SlideClear(Console& con, std::string& Direction, int16_t& TRow, int16_t& LClm, int16_t& BRow,
                int16_t& RClm, float& Pause) {
  // A direction other than "L" or "R" gives no way to move, so nothing is touched.
  if (const auto way = SidewaysFor(Direction)) {
    const int columns = con.ScreenColumns();
    SidewaysSteps(con, columns, Wrap16(RClm - LClm + 1), {TRow, LClm, BRow, RClm}, *way, Pause);
  }
  ClearArguments(Direction, TRow, LClm, BRow, RClm, Pause);
  ResetColors(con);
}

void MoveText(Console& con, std::string& Direction, int16_t& TRow, int16_t& LClm, int16_t& BRow,
              int16_t& RClm, int16_t& Steps, float& Pause) {
  const int columns = con.ScreenColumns();
  const Area area{TRow, LClm, BRow, RClm};
  if (const auto way = SidewaysFor(Direction)) {
    SidewaysSteps(con, columns, Steps, area, *way, Pause);
  } else if (Direction == "U") {
    VerticalSteps(con, kUpOneLine, area, Pause);
  } else if (Direction == "D") {
    VerticalSteps(con, kDownOneLine, area, Pause);
  }
  ClearArguments(Direction, TRow, LClm, BRow, RClm, Steps, Pause);
  ResetColors(con);
}

}  // namespace kx
