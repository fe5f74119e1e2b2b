// What each console operation costs in emulated time. The figures model an AT-class PC
// with an EGA card running compiled BASIC; docs/architecture.md explains how they were tuned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kx {

enum class Cost {
  // Statements that touch the screen (free at speed "max").
  kStatement,    // a console call's own overhead: cursor placing, colour setting and the like
  kCharacter,    // one character written in a text mode
  kGlyph,        // one character drawn on the pixel screen
  kCellCleared,  // one text cell blanked by a clear
  kVideoByte,    // one byte read or written in text video memory
  kBiosCall,     // entering the video BIOS
  kBiosCell,     // one text cell moved or blanked by a BIOS scroll
  kPixel,        // one pixel of a filled area (planar writes, eight pixels a byte)
  kPlotPixel,    // one pixel set by a line, circle or drawing command
  kFloodPixel,   // one pixel taken by a flood fill
  kPalette,      // one palette register written
  kModeSet,      // setting up a screen mode
  // Work that is not screen work (charged at every speed).
  kPoll,    // one keyboard poll
  kClock,   // one reading of the time of day
  kRandom,  // one pseudo-random number
  kTone,    // queuing one tone
  kCount
};

// The speed of the modelled machine relative to the AT.
struct Speed {
  double factor = 1.0;
  bool free_screen = false;  // "max": screen work costs nothing, clock waits keep their length
};

// The factors a machine can run at: slower ones would make single operations last for hours
// of emulated time, faster ones make clock waits spin for hours of the host's time.
inline constexpr double kSlowestFactor = 0.01;
inline constexpr double kFastestFactor = 100;

// Parses "xt", "at", "386", "max" or a multiplier of the AT's speed from kSlowestFactor to
// kFastestFactor.
std::optional<Speed> ParseSpeed(const std::string& text);

// The cost of one unit of work at the AT's speed, in emulated time units.
double AtCost(Cost cost);

bool IsScreenWork(Cost cost);

}  // namespace kx
