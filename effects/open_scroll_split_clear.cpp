// OpenWindow, ScrollClear and SplitClear: areas cleared by video BIOS scrolls, a step at a time.
#include <string>

#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr int kScrollUp = 0x06;
constexpr int kScrollDown = 0x07;
constexpr int kNoScroll = 0;  // a direction letter that names no scroll

// "U" scrolls up and "D" down; anything else selects no scroll at all. Handing the BIOS a
// function number of 0 would ask it for a mode change, so such steps only wait.
int UpOrDown(const std::string& direction) {
  if (direction == "U") return kScrollUp;
  if (direction == "D") return kScrollDown;
  return kNoScroll;
}

void SetCorners(Regs& regs, int top, int left, int bottom, int right) {
  regs.cx = PackRowColumn(top, left);
  regs.dx = PackRowColumn(bottom, right);
}

// The steps of OpenWindow and ScrollClear kind 1: the same scroll of the whole area, once per
// row of it. ax and bx are set before the first step and come back unchanged from each call.
void ScrollWholeArea(Console& con, int function, int16_t lines, int16_t top, int16_t left,
                     int16_t bottom, int16_t right, float& pause) {
  Regs& regs = VideoRegisters(con);
  if (function != kNoScroll) regs.ax = Low16(function * 256 + lines);
  const int steps = Wrap16(bottom - top + 1);
  for (int step = 0; step < steps; ++step) {
    if (function != kNoScroll) {
      SetCorners(regs, top, left, bottom, right);
      con.CallVideoBios(regs);
    }
    Delay(con, pause);
  }
}

// One part of a split area. A part whose rows do not lie inside the area (the lower part of an
// area of one or two rows, or either part of an area with no rows) is left alone.
struct SplitPart {
  int function;
  int first;
  int last;
};

void ScrollPart(Console& con, const SplitPart& part, int16_t lines, int16_t top, int16_t left,
                int16_t bottom, int16_t right) {
  if (part.function == kNoScroll) return;
  if (part.first < top || part.first > part.last || part.last > bottom) return;
  Regs& regs = VideoRegisters(con);
  regs.ax = Low16(part.function * 256 + lines);
  SetCorners(regs, part.first, left, part.last, right);
  con.CallVideoBios(regs);
}

// ScrollClear kind 2: "O" moves both parts away from the split line, "I" towards it.
void ScrollSplitArea(Console& con, const std::string& direction, int16_t lines, int16_t top,
                     int16_t left, int16_t bottom, int16_t right, float& pause) {
  const int half = Div16(Wrap16(bottom - top + 2), 2);
  int upper_function = kNoScroll;
  int lower_function = kNoScroll;
  if (direction == "O") {
    upper_function = kScrollUp;
    lower_function = kScrollDown;
  } else if (direction == "I") {
    upper_function = kScrollDown;
    lower_function = kScrollUp;
  }
  const SplitPart upper{upper_function, top, Wrap16(bottom - half + 1)};
  const SplitPart lower{lower_function, Wrap16(bottom - half + 2), bottom};
  for (int step = 0; step <= half; ++step) {
    ScrollPart(con, upper, lines, top, left, bottom, right);
    ScrollPart(con, lower, lines, top, left, bottom, right);
    Delay(con, pause);
  }
}

void ScrollStrip(Console& con, uint16_t function_and_lines, int16_t top, int16_t left,
                 int16_t bottom, int16_t right) {
  Regs& regs = VideoRegisters(con);
  regs.ax = function_and_lines;
  SetCorners(regs, top, left, bottom, right);
  con.CallVideoBios(regs);
}

}  // namespace

void OpenWindow(Console& con, std::string& Direction, int16_t& Lines, int16_t& TRow, int16_t& LClm,
                int16_t& BRow, int16_t& RClm, float& Pause) {
  const int function = UpOrDown(Direction);
  if (function != kNoScroll) VideoRegisters(con).bx = 0;
  ScrollWholeArea(con, function, Lines, TRow, LClm, BRow, RClm, Pause);
  ClearArguments(Direction, Lines, TRow, LClm, BRow, RClm, Pause);
  ResetColors(con);
}

void ScrollClear(Console& con, int16_t& Kind, std::string& Direction, int16_t& Lines, int16_t& TRow,
                 int16_t& LClm, int16_t& BRow, int16_t& RClm, float& Pause) {
  VideoRegisters(con).bx = 0;
  if (Kind == 1) {
    ScrollWholeArea(con, UpOrDown(Direction), Lines, TRow, LClm, BRow, RClm, Pause);
  } else if (Kind == 2) {
    ScrollSplitArea(con, Direction, Lines, TRow, LClm, BRow, RClm, Pause);
  }
  ClearArguments(Kind, Direction, Lines, TRow, LClm, BRow, RClm, Pause);
  ResetColors(con);
}

void SplitClear(Console& con, int16_t& TRow, int16_t& BRow, int16_t& LClm1, int16_t& RClm1,
                int16_t& LClm2, int16_t& RClm2, int16_t& LClm3, int16_t& RClm3, int16_t& LClm4,
                int16_t& RClm4, float& Pause) {
  constexpr uint16_t kUpOneLine = 0x0601;
  constexpr uint16_t kDownOneLine = 0x0701;
  VideoRegisters(con).bx = 0;
  const int steps = Wrap16(BRow - TRow + 1);
  for (int step = 0; step < steps; ++step) {
    ScrollStrip(con, kUpOneLine, TRow, LClm1, BRow, RClm1);
    ScrollStrip(con, kDownOneLine, TRow, LClm2, BRow, RClm2);
    ScrollStrip(con, kUpOneLine, TRow, LClm3, BRow, RClm3);
    ScrollStrip(con, kDownOneLine, TRow, LClm4, BRow, RClm4);
    Delay(con, Pause);
  }
  ClearArguments(TRow, BRow, LClm1, RClm1, LClm2, RClm2, LClm3, RClm3, LClm4, RClm4, Pause);
  ResetColors(con);
}

}  // namespace kx
