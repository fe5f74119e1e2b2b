// The routines for C++ callers: each takes the console and one options struct, filled with
// designated initializers, for example
//
//   kx::CenterPrint(con, {.text = "Hello — café", .fore = 14, .back = 1, .row = 12});
//
// Every field has a default (empty texts and lists included, so that -Wextra has nothing to
// say about the fields a call leaves out), so a call names only what it changes. The options are
// taken by value: the routine works on copies and nothing of the caller's is cleared. Underneath,
// each call hands the copies to the by-reference routine of the same name in effects/effects.h, so
// both faces behave alike in everything else (the screen, the colours at return).
//
// Texts are UTF-8, converted to the PC's code page 437 (console/cp437.h) before the routine
// sees them: a character the code page has no glyph for is refused, or with
// `.unmapped = kx::Unmapped::kReplace` shown as '?'. The by-reference routines take code page
// 437 bytes as they are.
//
// Rows and columns count from 1. Areas are given by their top, left, bottom and right rows and
// columns, inclusive; the default area is the whole 80 x 25 text screen. A colour code (clr)
// is foreground * 16 + background. Pauses are seconds of the machine's clock; 0 is no wait.
//
// A value the routine cannot take is refused before anything is drawn, with FatalError
// naming the routine and the field: a row or column off the screen ("TextBox: bottom 30 is
// outside rows 1 to 25"), an enum value that names no variant or one the routine does not
// take, a slot or shadow style it does not have, a text the code page cannot show, a number
// outside -32768 to 32767.
#pragma once

#include <string>
#include <vector>

#include "../console/cp437.h"
#include "effects.h"

namespace kx {

// ---- Variants ----

enum class Mode {
  kText,      // sets both colours
  kGraphics,  // in a graphics mode: the foreground only
};
enum class Axis {
  kRow,     // along a row
  kColumn,  // down a column, one character below the other
};
enum class Direction { kUp, kDown, kLeft, kRight };
enum class Turn { kClockwise, kAnticlockwise };
enum class Border {
  kSingle,     // single lines
  kDouble,     // double lines
  kBlock,      // full blocks
  kAsterisks,  // '*'
  kDollars,    // '$'
  kBlank,      // spaces in the frame colours
};
enum class Corner { kNorthWest, kSouthWest, kNorthEast, kSouthEast };
enum class Edge { kTop, kBottom };
enum class BoxRow {
  kFirst,   // the interior's first row
  kSecond,  // the interior's second row, a blank row left under the frame's top
};
enum class Align { kCentre, kLeft };
enum class Clearing {
  kUp,    // the area scrolls up
  kDown,  // the area scrolls down
  kOut,   // split in two halves that move away from the middle row
  kIn,    // split in two halves that move towards the middle row
};

// ---- Lettering ----

struct CenterPrintOptions {
  Mode mode = Mode::kText;
  Axis direction = Axis::kRow;  // centred along a row, or down a column
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;  // the row for Axis::kRow; the column for Axis::kColumn
  Unmapped unmapped = Unmapped::kRefuse;
};
void CenterPrint(Console& con, const CenterPrintOptions& options);

struct TeleTypeOptions {
  Mode mode = Mode::kText;
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;
  int column = 1;
  int row_step = 0;  // added to the row after each character
  int column_step = 1;
  double pause = 0;  // after each character
  Unmapped unmapped = Unmapped::kRefuse;
};
void TeleType(Console& con, const TeleTypeOptions& options);

struct ShootLetterOptions {
  Direction direction = Direction::kDown;  // the way the letters fly
  std::string text{};
  int fore = 7;
  int from_row = 3;     // where every flight starts (the row of every flight left or right)
  int to_row = 12;      // where the letters land (down and up)
  int from_column = 1;  // the first letter's column (down, up); every flight's start (left, right)
  int to_column = 1;    // the reference column of the landing letters (left, right)
  int spacing = 0;      // blank columns between neighbouring letters
  double pause = 0;     // after each step of a flight
  Unmapped unmapped = Unmapped::kRefuse;
};
void ShootLetter(Console& con, const ShootLetterOptions& options);

struct FillItOptions {
  Mode mode = Mode::kText;
  bool random_back = false;  // with Mode::kText: random backgrounds, not black
};
void FillIt(Console& con, const FillItOptions& options);

// Runs the lights until a key is pressed.
struct MarqueeOptions {
  Turn direction = Turn::kClockwise;
  int fore = 14;
  int back = 0;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
};
void Marquee(Console& con, const MarqueeOptions& options);

struct ColorPrintOptions {
  Axis direction = Axis::kRow;
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;
  int column = 1;
  Unmapped unmapped = Unmapped::kRefuse;
};
void ColorPrint(Console& con, const ColorPrintOptions& options);

// Blinks the text until a key is pressed.
struct BlinkItOptions {
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;
  int column = 1;
  double pause = 0.5;  // between shown and hidden
  Unmapped unmapped = Unmapped::kRefuse;
};
void BlinkIt(Console& con, const BlinkItOptions& options);

// Big letters from the ROM font, drawn with filled boxes in a graphics mode.
struct BigFontOptions {
  std::string text{};
  int fore = 15;
  int edge = 0;  // the colour of the half-width edge after each run of set bits
  int x = 0;     // pixel position of the first letter's top-left corner
  int y = 0;
  int x_size = 2;   // each glyph column is 2 * x_size pixels wide
  int y_size = 2;   // each glyph row is y_size + 1 pixels high
  int spacing = 4;  // pixels between letters
  int y_step = 0;   // added to y after each letter
  Unmapped unmapped = Unmapped::kRefuse;
};
void BigFont(Console& con, const BigFontOptions& options);

// ---- Windows and boxes ----

struct TextBoxOptions {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  Border border = Border::kSingle;
  int clr = 7 * 16;                      // frame colours
  int panel_back = 0;                    // the interior's background
  int shadow_no = 0;                     // 0 none, else the shadow style 1 to 3
  Corner shadow_pos = Corner::kSouthEast;  // the corner the shadow falls towards
  std::string title{};                   // "" no title
  Edge title_pos = Edge::kTop;           // the edge the title sits on
  int title_clr = 15 * 16;
  Unmapped unmapped = Unmapped::kRefuse;
};
void TextBox(Console& con, const TextBoxOptions& options);

struct BoxShadowOptions {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  int shadow_no = 1;  // the shadow style 1 to 3
  Corner shadow_pos = Corner::kSouthEast;
  int in_rows = 23;     // the box's interior rows
  int in_columns = 78;  // the box's interior columns
};
void BoxShadow(Console& con, const BoxShadowOptions& options);

struct BoxLine {
  int clr = 7 * 16;
  std::string text{};
};
struct BoxTextOptions {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  BoxRow text_row = BoxRow::kFirst;  // where the first line goes
  Align align = Align::kCentre;
  std::vector<BoxLine> lines{};
  Unmapped unmapped = Unmapped::kRefuse;
};
void BoxText(Console& con, const BoxTextOptions& options);

struct SaveTextAreaOptions {
  int slot = 0;  // 0 to 6
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
};
void SaveTextArea(Console& con, const SaveTextAreaOptions& options);

struct RestoreTextAreaOptions {
  int slot = 0;
};
void RestoreTextArea(Console& con, const RestoreTextAreaOptions& options);

// Shows lines 1, 2, ... of the list in the window; Up, Down, PgUp and PgDn scroll until Esc.
struct ScrollTextWindowOptions {
  std::vector<std::string> lines{};
  int clr = 7 * 16;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  Unmapped unmapped = Unmapped::kRefuse;
};
void ScrollTextWindow(Console& con, const ScrollTextWindowOptions& options);

// ---- Screen transitions ----

struct OpenWindowOptions {
  Direction direction = Direction::kUp;  // up or down: the way the area scrolls
  int lines = 1;                // lines per scroll, 0 blanks at once
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  double pause = 0;  // after every step
};
void OpenWindow(Console& con, const OpenWindowOptions& options);

struct ScrollClearOptions {
  Clearing direction = Clearing::kUp;
  int lines = 1;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  double pause = 0;
};
void ScrollClear(Console& con, const ScrollClearOptions& options);

// Four column strips over the same rows; strips 1 and 3 scroll up, 2 and 4 down.
struct SplitClearOptions {
  int top = 1;
  int bottom = 25;
  int left1 = 1;
  int right1 = 20;
  int left2 = 21;
  int right2 = 40;
  int left3 = 41;
  int right3 = 60;
  int left4 = 61;
  int right4 = 80;
  double pause = 0;
};
void SplitClear(Console& con, const SplitClearOptions& options);

// Fades a graphics screen to black through the palette, then clears it.
struct FadeOutOptions {
  double pause = 0.01;
};
void FadeOut(Console& con, const FadeOutOptions& options);

struct SlideClearOptions {
  Direction direction = Direction::kLeft;  // left or right
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  double pause = 0;
};
void SlideClear(Console& con, const SlideClearOptions& options);

struct MoveTextOptions {
  Direction direction = Direction::kLeft;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  int steps = 1;  // one-column moves left or right
  double pause = 0;
};
void MoveText(Console& con, const MoveTextOptions& options);

// Runs the message through a one-row window until a key is pressed.
struct ScrollMessageOptions {
  std::string message{};
  int fore = 7;
  int row = 25;
  int column = 1;
  int width = 80;
  double pause = 0.05;  // after every step
  Unmapped unmapped = Unmapped::kRefuse;
};
void ScrollMessage(Console& con, const ScrollMessageOptions& options);

// Rolls the credits table up the screen.
struct ScrollCreditsOptions {
  double pause = 0.1;
};
void ScrollCredits(Console& con, const ScrollCreditsOptions& options);

// ---- Waiting ----

// Waits until `seconds` have passed by the time-of-day clock, across midnight too; 0, less or
// NaN is no wait, and a longer wait than a day is cut to just under one. For example
// kx::Delay(con, {.seconds = 0.5}).
struct DelayOptions {
  double seconds = 0;
};
void Delay(Console& con, const DelayOptions& options);

}  // namespace kx
