// The options face: each call copies its options into variables of its own and hands them to
// the by-reference routine.
#include "effects/options.h"

namespace kx {

namespace {

// A number as the routines hold it; a value that does not fit in 16 bits is refused rather
// than wrapped, since it can only be a caller's mistake.
int16_t Number(int value, const char* routine, const char* field) {
  if (value < -32768 || value > 32767) {
    IllegalFunctionCall(std::string(routine) + " " + field + " " + std::to_string(value) +
                        " (-32768 to 32767)");
  }
  return static_cast<int16_t>(value);
}

float Pause(double seconds) {
  return static_cast<float>(seconds);
}

}  // namespace

void CenterPrint(Console& con, const CenterPrintOptions& o) {
  const char* r = "CenterPrint";
  std::string mode = o.mode, direction = o.direction, text = o.text;
  int16_t fore = Number(o.fore, r, "fore"), back = Number(o.back, r, "back");
  int16_t row = Number(o.row, r, "row");
  CenterPrint(con, mode, direction, text, fore, back, row);
}

void TeleType(Console& con, const TeleTypeOptions& o) {
  const char* r = "TeleType";
  std::string mode = o.mode, text = o.text;
  int16_t fore = Number(o.fore, r, "fore"), back = Number(o.back, r, "back");
  int16_t row = Number(o.row, r, "row"), column = Number(o.column, r, "column");
  int16_t row_step = Number(o.row_step, r, "row_step");
  int16_t column_step = Number(o.column_step, r, "column_step");
  float pause = Pause(o.pause);
  TeleType(con, mode, text, fore, back, row, column, row_step, column_step, pause);
}

void ShootLetter(Console& con, const ShootLetterOptions& o) {
  const char* r = "ShootLetter";
  std::string direction = o.direction, text = o.text;
  int16_t fore = Number(o.fore, r, "fore");
  int16_t from_row = Number(o.from_row, r, "from_row"), to_row = Number(o.to_row, r, "to_row");
  int16_t from_column = Number(o.from_column, r, "from_column");
  int16_t to_column = Number(o.to_column, r, "to_column");
  int16_t spacing = Number(o.spacing, r, "spacing");
  float pause = Pause(o.pause);
  ShootLetter(con, direction, text, fore, from_row, to_row, from_column, to_column, spacing, pause);
}

void FillIt(Console& con, const FillItOptions& o) {
  std::string mode = o.mode, random_back = o.random_back;
  FillIt(con, mode, random_back);
}

void Marquee(Console& con, const MarqueeOptions& o) {
  const char* r = "Marquee";
  std::string direction = o.direction;
  int16_t fore = Number(o.fore, r, "fore"), back = Number(o.back, r, "back");
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  Marquee(con, direction, fore, back, top, left, bottom, right);
}

void ColorPrint(Console& con, const ColorPrintOptions& o) {
  const char* r = "ColorPrint";
  std::string direction = o.direction, text = o.text;
  int16_t fore = Number(o.fore, r, "fore"), back = Number(o.back, r, "back");
  int16_t row = Number(o.row, r, "row"), column = Number(o.column, r, "column");
  ColorPrint(con, direction, text, fore, back, row, column);
}

void BlinkIt(Console& con, const BlinkItOptions& o) {
  const char* r = "BlinkIt";
  std::string text = o.text;
  int16_t fore = Number(o.fore, r, "fore"), back = Number(o.back, r, "back");
  int16_t row = Number(o.row, r, "row"), column = Number(o.column, r, "column");
  float pause = Pause(o.pause);
  BlinkIt(con, text, fore, back, row, column, pause);
}

void BigFont(Console& con, const BigFontOptions& o) {
  const char* r = "BigFont";
  std::string text = o.text;
  int16_t fore = Number(o.fore, r, "fore"), edge = Number(o.edge, r, "edge");
  int16_t x = Number(o.x, r, "x"), y = Number(o.y, r, "y");
  int16_t x_size = Number(o.x_size, r, "x_size"), y_size = Number(o.y_size, r, "y_size");
  int16_t spacing = Number(o.spacing, r, "spacing"), y_step = Number(o.y_step, r, "y_step");
  BigFont(con, text, fore, edge, x, y, x_size, y_size, spacing, y_step);
}

void TextBox(Console& con, const TextBoxOptions& o) {
  const char* r = "TextBox";
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  std::string border = o.border, shadow_pos = o.shadow_pos, title = o.title;
  std::string title_pos = o.title_pos;
  int16_t clr = Number(o.clr, r, "clr"), panel_back = Number(o.panel_back, r, "panel_back");
  int16_t shadow_no = Number(o.shadow_no, r, "shadow_no");
  int16_t title_clr = Number(o.title_clr, r, "title_clr");
  TextBox(con, top, left, bottom, right, border, clr, panel_back, shadow_no, shadow_pos, title,
          title_pos, title_clr);
}

void BoxShadow(Console& con, const BoxShadowOptions& o) {
  const char* r = "BoxShadow";
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  int16_t shadow_no = Number(o.shadow_no, r, "shadow_no");
  std::string shadow_pos = o.shadow_pos;
  int16_t in_rows = Number(o.in_rows, r, "in_rows");
  int16_t in_columns = Number(o.in_columns, r, "in_columns");
  BoxShadow(con, top, left, bottom, right, shadow_no, shadow_pos, in_rows, in_columns);
}

void BoxText(Console& con, const BoxTextOptions& o) {
  const char* r = "BoxText";
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  std::string text_pos = o.text_pos;
  int16_t count = Number(static_cast<int>(o.lines.size()), r, "lines");
  NumberArray colours(1, count);
  TextArray texts(1, count);
  for (int i = 1; i <= count; ++i) {
    const BoxLine& line = o.lines[static_cast<std::size_t>(i - 1)];
    colours[i] = Number(line.clr, r, "clr");
    texts[i] = line.text;
  }
  BoxText(con, top, left, bottom, right, text_pos, colours, texts, count);
}

void SaveTextArea(Console& con, const SaveTextAreaOptions& o) {
  const char* r = "SaveTextArea";
  int16_t slot = Number(o.slot, r, "slot");
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  SaveTextArea(con, slot, top, left, bottom, right);
}

void RestoreTextArea(Console& con, const RestoreTextAreaOptions& o) {
  int16_t slot = Number(o.slot, "RestoreTextArea", "slot");
  RestoreTextArea(con, slot);
}

// Line i of the list is index i of the array; index 0 is an empty line the window shows only
// when the list is exactly one line shorter than the window.
void ScrollTextWindow(Console& con, const ScrollTextWindowOptions& o) {
  const char* r = "ScrollTextWindow";
  const int16_t count = Number(static_cast<int>(o.lines.size()), r, "lines");
  TextArray lines(0, count);
  for (int i = 1; i <= count; ++i) lines[i] = o.lines[static_cast<std::size_t>(i - 1)];
  int16_t clr = Number(o.clr, r, "clr");
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  ScrollTextWindow(con, lines, clr, top, left, bottom, right);
}

void OpenWindow(Console& con, const OpenWindowOptions& o) {
  const char* r = "OpenWindow";
  std::string direction = o.direction;
  int16_t lines = Number(o.lines, r, "lines");
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  float pause = Pause(o.pause);
  OpenWindow(con, direction, lines, top, left, bottom, right, pause);
}

void ScrollClear(Console& con, const ScrollClearOptions& o) {
  const char* r = "ScrollClear";
  int16_t kind = Number(o.kind, r, "kind");
  std::string direction = o.direction;
  int16_t lines = Number(o.lines, r, "lines");
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  float pause = Pause(o.pause);
  ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
}

void SplitClear(Console& con, const SplitClearOptions& o) {
  const char* r = "SplitClear";
  int16_t top = Number(o.top, r, "top"), bottom = Number(o.bottom, r, "bottom");
  int16_t left1 = Number(o.left1, r, "left1"), right1 = Number(o.right1, r, "right1");
  int16_t left2 = Number(o.left2, r, "left2"), right2 = Number(o.right2, r, "right2");
  int16_t left3 = Number(o.left3, r, "left3"), right3 = Number(o.right3, r, "right3");
  int16_t left4 = Number(o.left4, r, "left4"), right4 = Number(o.right4, r, "right4");
  float pause = Pause(o.pause);
  SplitClear(con, top, bottom, left1, right1, left2, right2, left3, right3, left4, right4, pause);
}

void FadeOut(Console& con, const FadeOutOptions& o) {
  float pause = Pause(o.pause);
  FadeOut(con, pause);
}

void SlideClear(Console& con, const SlideClearOptions& o) {
  const char* r = "SlideClear";
  std::string direction = o.direction;
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  float pause = Pause(o.pause);
  SlideClear(con, direction, top, left, bottom, right, pause);
}

void MoveText(Console& con, const MoveTextOptions& o) {
  const char* r = "MoveText";
  std::string direction = o.direction;
  int16_t top = Number(o.top, r, "top"), left = Number(o.left, r, "left");
  int16_t bottom = Number(o.bottom, r, "bottom"), right = Number(o.right, r, "right");
  int16_t steps = Number(o.steps, r, "steps");
  float pause = Pause(o.pause);
  MoveText(con, direction, top, left, bottom, right, steps, pause);
}

void ScrollMessage(Console& con, const ScrollMessageOptions& o) {
  const char* r = "ScrollMessage";
  std::string message = o.message;
  int16_t fore = Number(o.fore, r, "fore"), row = Number(o.row, r, "row");
  int16_t column = Number(o.column, r, "column"), width = Number(o.width, r, "width");
  float pause = Pause(o.pause);
  ScrollMessage(con, message, fore, row, column, width, pause);
}

void ScrollCredits(Console& con, const ScrollCreditsOptions& o) {
  float pause = Pause(o.pause);
  ScrollCredits(con, pause);
}

void Delay(Console& con, const DelayOptions& o) {
  float seconds = Pause(o.seconds);
  Delay(con, seconds);
}

}  // namespace kx
