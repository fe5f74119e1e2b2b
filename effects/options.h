// The routines for C++ callers: each takes the console and one options struct, filled with
// designated initializers, for example
//
//   kx::CenterPrint(con, {.text = "Hello", .fore = 14, .back = 1, .row = 12});
//
// Every field has a default (empty texts and lists included, so that -Wextra has nothing to
// say about the fields a call leaves out), so a call names only what it changes. The options are
// taken by value: the routine works on copies and nothing of the caller's is cleared. Underneath,
// each call hands the copies to the by-reference routine of the same name in effects/effects.h, so
// both faces behave alike in everything else (the screen, the colours at return, the errors).
//
// Rows and columns count from 1. Areas are given by their top, left, bottom and right rows and
// columns, inclusive; the default area is the whole 80 x 25 text screen. A colour code (clr)
// is foreground * 16 + background. Pauses are seconds of the machine's clock; 0 is no wait.
// A number outside -32768 to 32767 is refused with FatalError.
#pragma once

#include <string>
#include <vector>

#include "effects.h"

namespace kx {

// ---- Lettering ----

struct CenterPrintOptions {
  std::string mode = "T";       // "T" text (sets both colours), "G" graphics (foreground only)
  std::string direction = "H";  // "H" centred along a row, "V" down a column
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;  // the row for "H"; the column for "V"
};
void CenterPrint(Console& con, const CenterPrintOptions& options);

struct TeleTypeOptions {
  std::string mode = "T";  // "T" text, "G" graphics (foreground only)
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;
  int column = 1;
  int row_step = 0;  // added to the row after each character
  int column_step = 1;
  double pause = 0;  // after each character
};
void TeleType(Console& con, const TeleTypeOptions& options);

struct ShootLetterOptions {
  std::string direction = "D";  // letters fly "D" down, "U" up, "L" left or "R" right
  std::string text{};
  int fore = 7;
  int from_row = 3;     // where every flight starts (the row of every flight for "L" and "R")
  int to_row = 12;      // where the letters land ("D" and "U")
  int from_column = 1;  // the first letter's column ("D", "U"); every flight's start ("L", "R")
  int to_column = 1;    // the reference column of the landing letters ("L", "R")
  int spacing = 0;      // blank columns between neighbouring letters
  double pause = 0;     // after each step of a flight
};
void ShootLetter(Console& con, const ShootLetterOptions& options);

struct FillItOptions {
  std::string mode = "T";         // "T" text, "G" graphics (foreground only)
  std::string random_back = "N";  // with "T": "Y" random backgrounds, "N" black
};
void FillIt(Console& con, const FillItOptions& options);

// Runs the lights until a key is pressed.
struct MarqueeOptions {
  std::string direction = "R";  // "R" clockwise, "L" anticlockwise
  int fore = 14;
  int back = 0;
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
};
void Marquee(Console& con, const MarqueeOptions& options);

struct ColorPrintOptions {
  std::string direction = "H";  // "H" along the row, "V" one character below the other
  std::string text{};
  int fore = 7;
  int back = 0;
  int row = 1;
  int column = 1;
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
};
void BigFont(Console& con, const BigFontOptions& options);

// ---- Windows and boxes ----

struct TextBoxOptions {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  std::string border = "S";       // "S" single, "D" double, "B" block, "A" asterisks, "M", "N"
  int clr = 7 * 16;               // frame colours
  int panel_back = 0;             // the interior's background
  int shadow_no = 0;              // 0 none, else the shadow style
  std::string shadow_pos = "SE";  // "NW", "SW", "NE" or "SE"
  std::string title{};            // "" no title
  std::string title_pos = "T";    // "T" top edge, "B" bottom edge
  int title_clr = 15 * 16;
};
void TextBox(Console& con, const TextBoxOptions& options);

struct BoxShadowOptions {
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  int shadow_no = 1;
  std::string shadow_pos = "SE";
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
  std::string text_pos = "FC";  // first ("F") or second ("S") interior row; centred or left
  std::vector<BoxLine> lines{};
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
};
void ScrollTextWindow(Console& con, const ScrollTextWindowOptions& options);

// ---- Screen transitions ----

struct OpenWindowOptions {
  std::string direction = "U";  // scrolls "U" up or "D" down
  int lines = 1;                // lines per scroll, 0 blanks at once
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  double pause = 0;  // after every step
};
void OpenWindow(Console& con, const OpenWindowOptions& options);

struct ScrollClearOptions {
  int kind = 1;                 // 1 one area, 2 split in two
  std::string direction = "U";  // kind 1: "U" or "D"; kind 2: "O" out or "I" in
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
  std::string direction = "L";  // "L" or "R"
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  double pause = 0;
};
void SlideClear(Console& con, const SlideClearOptions& options);

struct MoveTextOptions {
  std::string direction = "L";  // "L", "R", "U" or "D"
  int top = 1;
  int left = 1;
  int bottom = 25;
  int right = 80;
  int steps = 1;  // one-column moves for "L" and "R"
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
