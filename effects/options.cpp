// The options face: each call checks its options against the screen, turns them into the
// routine's own forms (code page 437 texts, variant letters, 16-bit numbers) in variables of
// its own and hands those to the by-reference routine.
#include "effects/options.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kx {

namespace {

// A variant as the options name it in a refusal, and the letters the routine takes for it.
struct Variant {
  // The word shown to the caller in a refusal; it never reaches the routine.
  const char* name;
  // The letters handed to the routine, which compares them as text.
  const char* code;
};

// Fields::Code indexes these tables by the numeric value of the enum, so the entries must stand in
// the order of the enumerators. An entry moved here would pass the wrong letter to a routine
// without any refusal.
constexpr Variant kModes[] = {{"text", "T"}, {"graphics", "G"}};
constexpr Variant kAxes[] = {{"row", "H"}, {"column", "V"}};
constexpr Variant kDirections[] = {{"up", "U"}, {"down", "D"}, {"left", "L"}, {"right", "R"}};
// For "R", Marquee starts its top row at 6 - s in the run of lights. As s goes from 1 to 5 the
// start falls from 5 to 1, so the lights move right along the top, which is clockwise.
constexpr Variant kTurns[] = {{"clockwise", "R"}, {"anticlockwise", "L"}};
constexpr Variant kBorders[] = {{"single", "S"},    {"double", "D"},  {"block", "B"},
                                {"asterisks", "A"}, {"dollars", "M"}, {"blank", "N"}};
constexpr Variant kCorners[] = {
    {"north-west", "NW"}, {"south-west", "SW"}, {"north-east", "NE"}, {"south-east", "SE"}};
constexpr Variant kEdges[] = {{"top", "T"}, {"bottom", "B"}};
constexpr Variant kBoxRows[] = {{"first", "F"}, {"second", "S"}};
constexpr Variant kAligns[] = {{"centre", "C"}, {"left", "L"}};
// The first two letters belong to ScrollClear's kind 1 and the last two to its kind 2; the options
// call derives the kind from the same value.
constexpr Variant kClearings[] = {{"up", "U"}, {"down", "D"}, {"out", "O"}, {"in", "I"}};

// "a, b or c".
std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes in front of each name but the first, and the last name gets " or ". For
    // a, b and c, i = 1 adds ", b" and i = 2 adds " or c". A single name stands alone.
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

// One call's options as it checks and converts them: every refusal names the routine and the
// field, so a caller's mistake reads as what was written, not as the console operation that
// would have failed on it halfway through the drawing.
class Fields {
 public:
  // The console is held by reference and is only asked for its size, so a Fields object must not
  // outlive it.
  Fields(const Console& con, const char* routine) : con_(con), routine_(routine) {}

  // Callers rely on this not returning: Text reads its optional and Code indexes its table right
  // after a check that ends here on failure.
  [[noreturn]] void Refuse(const std::string& what) const {
    IllegalFunctionCall(routine_ + ": " + what);
  }

  // A number as the routines hold it; one that does not fit in 16 bits is refused rather
  // than wrapped.
  int16_t Number(int value, const std::string& field) const {
    Within(value, field, -32768, 32767, "");
    return static_cast<int16_t>(value);
  }
  // The upper bound is read from the console at each call, so the limit follows the current screen
  // size. Each edge is checked by itself; how top and bottom relate is not looked at here.
  int16_t Row(int value, const std::string& field) const {
    Within(value, field, 1, con_.rows(), "rows ");
    return static_cast<int16_t>(value);
  }
  int16_t Column(int value, const std::string& field) const {
    Within(value, field, 1, con_.columns(), "columns ");
    return static_cast<int16_t>(value);
  }
  // A number that picks one of a few: a slot, a shadow style.
  int16_t Choice(int value, const std::string& field, int low, int high) const {
    // Both ends are included, so a slot checked with 0 and 6 has seven values.
    Within(value, field, low, high, "");
    return static_cast<int16_t>(value);
  }

  // Converts UTF-8 to the one-byte characters the routines work on. A failed conversion leaves the
  // optional empty, and the reason lands in error for the refusal.
  std::string Text(const std::string& utf8, Unmapped unmapped, const std::string& field) const {
    std::string error;
    std::optional<std::string> text = Utf8ToCp437(utf8, unmapped, &error);
    if (!text) Refuse(field + ": " + error + " (.unmapped = kx::Unmapped::kReplace shows '?')");
    // Refuse has not returned if the optional was empty, so there is a value here; moving it out
    // saves a copy of the text.
    return std::move(*text);
  }

  // The routine's letters for a variant, refused when the value names none of the variants
  // or, where `allowed` lists some, none of those.
  template <class Enum>
  std::string Code(Enum value, std::span<const Variant> variants, const std::string& field,
                   std::initializer_list<Enum> allowed = {}) const {
    // A negative enum value turns into a very large index, so the single comparison below rejects
    // values off either end of the table.
    const auto index = static_cast<std::size_t>(value);
    const bool known = index < variants.size();
    // Without an allowed list, being in the table is enough. With one, the value starts as not
    // taken and the loop must find it.
    bool taken = known && allowed.size() == 0;
    std::vector<std::string> names;
    // One pass does two jobs: it collects the permitted names for the message, in table order, and
    // notes whether the value is among them. For OpenWindow given left, the names are up and down,
    // and the refusal reads "OpenWindow: direction left is not up or down".
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const bool listed = allowed.size() == 0 ||
                          std::find(allowed.begin(), allowed.end(), static_cast<Enum>(i)) !=
                              allowed.end();
      if (!listed) continue;
      names.push_back(variants[i].name);
      if (i == index) taken = true;
    }
    if (!taken) {
      // Only a value inside the table has a name to show; for others the number is printed, since
      // reading variants[index] would go past the end. A direction of 9 gives "direction 9 is not
      // one of up, down, left or right".
      const std::string shown = known ? std::string(variants[index].name)
                                      : std::to_string(static_cast<long long>(value));
      Refuse(field + " " + shown + " is not " + (names.size() > 2 ? "one of " : "") +
             Listed(names));
    }
    // Reached only when taken is set, which implies that index lies inside the table.
    return variants[index].code;
  }

 private:
  // The bounds are inclusive. The word in what brings its own trailing space, so an empty one
  // leaves no gap in the message.
  void Within(int value, const std::string& field, int low, int high, const char* what) const {
    if (value < low || value > high) {
      Refuse(field + " " + std::to_string(value) + " is outside " + what + Range(low, high));
    }
  }

  const Console& con_;
  // Kept as a std::string so that Refuse can join it to the message with +.
  std::string routine_;
};

// Pauses get no range check here. Delay itself returns at once for 0 or NaN and cuts longer waits
// to 86399.99 seconds.
float Pause(double seconds) {
  return static_cast<float>(seconds);
}

}  // namespace

void CenterPrint(Console& con, const CenterPrintOptions& o) {
  const Fields f(con, "CenterPrint");
  std::string mode = f.Code(o.mode, kModes, "mode");
  std::string direction = f.Code(o.direction, kAxes, "direction");
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore"), back = f.Number(o.back, "back");
  // One option holds the fixed coordinate for both axes: a row when the text runs along a row, a
  // column otherwise. The limit follows the axis, but a refusal calls the field "row" either way,
  // as the caller wrote it.
  int16_t row = o.direction == Axis::kRow ? f.Row(o.row, "row") : f.Column(o.row, "row");
  // The local variables select the by-reference overload and take the clearing it does on return,
  // so the caller's options stay as they were. The other calls below work the same way.
  CenterPrint(con, mode, direction, text, fore, back, row);
}

void TeleType(Console& con, const TeleTypeOptions& o) {
  const Fields f(con, "TeleType");
  std::string mode = f.Code(o.mode, kModes, "mode");
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore"), back = f.Number(o.back, "back");
  int16_t row = f.Row(o.row, "row"), column = f.Column(o.column, "column");
  // Steps are offsets, not positions, so 0 and negative values pass and only the 16-bit range is
  // checked.
  int16_t row_step = f.Number(o.row_step, "row_step");
  int16_t column_step = f.Number(o.column_step, "column_step");
  float pause = Pause(o.pause);
  TeleType(con, mode, text, fore, back, row, column, row_step, column_step, pause);
}

void ShootLetter(Console& con, const ShootLetterOptions& o) {
  const Fields f(con, "ShootLetter");
  std::string direction = f.Code(o.direction, kDirections, "direction");
  // Only the target along the direction of flight has to lie on the screen; the other one merely
  // has to fit in 16 bits. For left, a to_row of 0 passes while a to_column of 0 is refused.
  const bool vertical = o.direction == Direction::kDown || o.direction == Direction::kUp;
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore");
  int16_t from_row = f.Row(o.from_row, "from_row");
  int16_t to_row = vertical ? f.Row(o.to_row, "to_row") : f.Number(o.to_row, "to_row");
  int16_t from_column = f.Column(o.from_column, "from_column");
  int16_t to_column =
      vertical ? f.Number(o.to_column, "to_column") : f.Column(o.to_column, "to_column");
  int16_t spacing = f.Number(o.spacing, "spacing");
  float pause = Pause(o.pause);
  ShootLetter(con, direction, text, fore, from_row, to_row, from_column, to_column, spacing, pause);
}

void FillIt(Console& con, const FillItOptions& o) {
  const Fields f(con, "FillIt");
  std::string mode = f.Code(o.mode, kModes, "mode");
  // In text mode "Y" draws a new background from 1 to 7 for each run of the pattern and "N" keeps
  // it at 0. Graphics mode does not look at this letter.
  std::string random_back = o.random_back ? "Y" : "N";
  FillIt(con, mode, random_back);
}

// The call lasts until a key is pressed; keys already waiting when the lights start are thrown
// away first.
void Marquee(Console& con, const MarqueeOptions& o) {
  const Fields f(con, "Marquee");
  std::string direction = f.Code(o.direction, kTurns, "direction");
  int16_t fore = f.Number(o.fore, "fore"), back = f.Number(o.back, "back");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  Marquee(con, direction, fore, back, top, left, bottom, right);
}

void ColorPrint(Console& con, const ColorPrintOptions& o) {
  const Fields f(con, "ColorPrint");
  std::string direction = f.Code(o.direction, kAxes, "direction");
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore"), back = f.Number(o.back, "back");
  int16_t row = f.Row(o.row, "row"), column = f.Column(o.column, "column");
  ColorPrint(con, direction, text, fore, back, row, column);
}

void BlinkIt(Console& con, const BlinkItOptions& o) {
  const Fields f(con, "BlinkIt");
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore"), back = f.Number(o.back, "back");
  int16_t row = f.Row(o.row, "row"), column = f.Column(o.column, "column");
  float pause = Pause(o.pause);
  BlinkIt(con, text, fore, back, row, column, pause);
}

void BigFont(Console& con, const BigFontOptions& o) {
  const Fields f(con, "BigFont");
  std::string text = f.Text(o.text, o.unmapped, "text");
  int16_t fore = f.Number(o.fore, "fore"), edge = f.Number(o.edge, "edge");
  // None of the numbers here is held to the rows and columns of the screen, only to 16 bits.
  int16_t x = f.Number(o.x, "x"), y = f.Number(o.y, "y");
  int16_t x_size = f.Number(o.x_size, "x_size"), y_size = f.Number(o.y_size, "y_size");
  int16_t spacing = f.Number(o.spacing, "spacing"), y_step = f.Number(o.y_step, "y_step");
  BigFont(con, text, fore, edge, x, y, x_size, y_size, spacing, y_step);
}

void TextBox(Console& con, const TextBoxOptions& o) {
  const Fields f(con, "TextBox");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  std::string border = f.Code(o.border, kBorders, "border");
  std::string shadow_pos = f.Code(o.shadow_pos, kCorners, "shadow_pos");
  std::string title = f.Text(o.title, o.unmapped, "title");
  std::string title_pos = f.Code(o.title_pos, kEdges, "title_pos");
  int16_t clr = f.Number(o.clr, "clr"), panel_back = f.Number(o.panel_back, "panel_back");
  // 0 is accepted here, while BoxShadow's own options start at 1. The corner is checked even when
  // this is 0.
  int16_t shadow_no = f.Choice(o.shadow_no, "shadow_no", 0, 3);
  int16_t title_clr = f.Number(o.title_clr, "title_clr");
  TextBox(con, top, left, bottom, right, border, clr, panel_back, shadow_no, shadow_pos, title,
          title_pos, title_clr);
}

void BoxShadow(Console& con, const BoxShadowOptions& o) {
  const Fields f(con, "BoxShadow");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  int16_t shadow_no = f.Choice(o.shadow_no, "shadow_no", 1, 3);
  std::string shadow_pos = f.Code(o.shadow_pos, kCorners, "shadow_pos");
  int16_t in_rows = f.Number(o.in_rows, "in_rows");
  int16_t in_columns = f.Number(o.in_columns, "in_columns");
  BoxShadow(con, top, left, bottom, right, shadow_no, shadow_pos, in_rows, in_columns);
}

void BoxText(Console& con, const BoxTextOptions& o) {
  const Fields f(con, "BoxText");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  // The routine takes both choices in one text, row letter first: the first row with centred lines
  // gives "FC".
  std::string text_pos =
      f.Code(o.text_row, kBoxRows, "text_row") + f.Code(o.align, kAligns, "align");
  // The count is checked before it sizes the arrays and bounds the loop, so i never passes 32767.
  // An empty list gives 0 and the loop does not run.
  int16_t count = f.Number(static_cast<int>(o.lines.size()), "lines");
  NumberArray colours(1, count);
  TextArray texts(1, count);
  for (int i = 1; i <= count; ++i) {
    const BoxLine& line = o.lines[static_cast<std::size_t>(i - 1)];
    // The arrays count from 1 but the caller's list from 0, so the message uses the caller's
    // index: i = 1 is reported as "lines[0]".
    const std::string field = "lines[" + std::to_string(i - 1) + "]";
    colours[i] = f.Number(line.clr, field + ".clr");
    texts[i] = f.Text(line.text, o.unmapped, field + ".text");
  }
  // The routine empties both arrays as well; they are copies, so o.lines keeps its texts.
  BoxText(con, top, left, bottom, right, text_pos, colours, texts, count);
}

void SaveTextArea(Console& con, const SaveTextAreaOptions& o) {
  const Fields f(con, "SaveTextArea");
  int16_t slot = f.Choice(o.slot, "slot", 0, 6);
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  SaveTextArea(con, slot, top, left, bottom, right);
}

void RestoreTextArea(Console& con, const RestoreTextAreaOptions& o) {
  // The temporary Fields lives until the end of this statement, long enough for Choice to return
  // the slot by value. The range must match the one in SaveTextArea, as the two share the slots.
  int16_t slot = Fields(con, "RestoreTextArea").Choice(o.slot, "slot", 0, 6);
  RestoreTextArea(con, slot);
}

// Line i of the list is index i of the array; index 0 is an empty line the window shows only
// when the list is exactly one line shorter than the window.
void ScrollTextWindow(Console& con, const ScrollTextWindowOptions& o) {
  const Fields f(con, "ScrollTextWindow");
  const int16_t count = f.Number(static_cast<int>(o.lines.size()), "lines");
  TextArray lines(0, count);
  for (int i = 1; i <= count; ++i) {
    lines[i] = f.Text(o.lines[static_cast<std::size_t>(i - 1)], o.unmapped,
                      "lines[" + std::to_string(i - 1) + "]");
  }
  int16_t clr = f.Number(o.clr, "clr");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  ScrollTextWindow(con, lines, clr, top, left, bottom, right);
}

void OpenWindow(Console& con, const OpenWindowOptions& o) {
  const Fields f(con, "OpenWindow");
  // UpOrDown turns any letter but "U" and "D" into no scroll, and the routine would then only wait
  // out its pauses, so left and right are refused here.
  std::string direction =
      f.Code(o.direction, kDirections, "direction", {Direction::kUp, Direction::kDown});
  int16_t lines = f.Number(o.lines, "lines");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  float pause = Pause(o.pause);
  // The routine scrolls once per row and pauses after each: top 5 and bottom 10 give 6 steps. With
  // bottom above top the step count is 0 or less and nothing scrolls.
  OpenWindow(con, direction, lines, top, left, bottom, right, pause);
}

void ScrollClear(Console& con, const ScrollClearOptions& o) {
  const Fields f(con, "ScrollClear");
  std::string direction = f.Code(o.direction, kClearings, "direction");
  // Kind 1 scrolls the whole area and knows only "U" and "D"; kind 2 splits it and knows only "O"
  // and "I". Deriving the kind from the direction keeps the two from disagreeing.
  int16_t kind = o.direction == Clearing::kUp || o.direction == Clearing::kDown ? 1 : 2;
  int16_t lines = f.Number(o.lines, "lines");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  float pause = Pause(o.pause);
  ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
}

void SplitClear(Console& con, const SplitClearOptions& o) {
  const Fields f(con, "SplitClear");
  int16_t top = f.Row(o.top, "top"), bottom = f.Row(o.bottom, "bottom");
  // Four strips share top and bottom, each with its own pair of columns. The first and third
  // scroll up, the second and fourth down, one line per step.
  int16_t left1 = f.Column(o.left1, "left1"), right1 = f.Column(o.right1, "right1");
  int16_t left2 = f.Column(o.left2, "left2"), right2 = f.Column(o.right2, "right2");
  int16_t left3 = f.Column(o.left3, "left3"), right3 = f.Column(o.right3, "right3");
  int16_t left4 = f.Column(o.left4, "left4"), right4 = f.Column(o.right4, "right4");
  float pause = Pause(o.pause);
  // Here bottom comes straight after top, unlike in the other area routines. All of these are
  // int16_t, so a swapped pair would still compile.
  SplitClear(con, top, bottom, left1, right1, left2, right2, left3, right3, left4, right4, pause);
}

void FadeOut(Console& con, const FadeOutOptions& o) {
  // The pause is the only option, so there is nothing for Fields to check. The routine waits it 14
  // times, 7 per pass, so 0.1 makes a fade of about 1.4 seconds.
  float pause = Pause(o.pause);
  FadeOut(con, pause);
}

void SlideClear(Console& con, const SlideClearOptions& o) {
  const Fields f(con, "SlideClear");
  std::string direction =
      f.Code(o.direction, kDirections, "direction", {Direction::kLeft, Direction::kRight});
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  float pause = Pause(o.pause);
  SlideClear(con, direction, top, left, bottom, right, pause);
}

void MoveText(Console& con, const MoveTextOptions& o) {
  const Fields f(con, "MoveText");
  std::string direction = f.Code(o.direction, kDirections, "direction");
  int16_t top = f.Row(o.top, "top"), left = f.Column(o.left, "left");
  int16_t bottom = f.Row(o.bottom, "bottom"), right = f.Column(o.right, "right");
  int16_t steps = f.Number(o.steps, "steps");
  float pause = Pause(o.pause);
  MoveText(con, direction, top, left, bottom, right, steps, pause);
}

void ScrollMessage(Console& con, const ScrollMessageOptions& o) {
  const Fields f(con, "ScrollMessage");
  std::string message = f.Text(o.message, o.unmapped, "message");
  int16_t fore = f.Number(o.fore, "fore"), row = f.Row(o.row, "row");
  // The width is a count of its own and is not added to column for a check against the screen.
  int16_t column = f.Column(o.column, "column"), width = f.Number(o.width, "width");
  float pause = Pause(o.pause);
  ScrollMessage(con, message, fore, row, column, width, pause);
}

void ScrollCredits(Console& con, const ScrollCreditsOptions& o) {
  float pause = Pause(o.pause);
  ScrollCredits(con, pause);
}

void Delay(Console& con, const DelayOptions& o) {
  // Delay leaves its argument unchanged, unlike the routines that clear theirs, so that a routine
  // can pass the same pause again at each step.
  float seconds = Pause(o.seconds);
  Delay(con, seconds);
}

}  // namespace kx
