#include "fx/effects.h"

#include <algorithm>
#include <cmath>

#include "console/cp437.h"
#include "effects/conventions.h"
#include "effects/options.h"

namespace kx::fx {

namespace {

// The stage's lines are code page 437, one byte a cell, so that their lengths measure the
// screen; the options face takes UTF-8, so each goes back through Cp437ToUtf8 on its way to
// a routine, and comes out the same bytes.

// ---------------------------------------------------------------- where the text goes

int LineCount(const Stage& s) {
  return static_cast<int>(s.lines.size());
}

int Widest(const Stage& s) {
  std::size_t widest = 0;
  for (const std::string& line : s.lines) widest = std::max(widest, line.size());
  return static_cast<int>(widest);
}

// The block of lines centred on the grid: its first row and first column.
int TopRow(const Stage& s) {
  return (s.rows - LineCount(s)) / 2 + 1;
}
int LeftColumn(const Stage& s) {
  return (s.columns - Widest(s)) / 2 + 1;
}
int CentredColumn(const Stage& s, const std::string& line) {
  return (s.columns - static_cast<int>(line.size())) / 2 + 1;
}
int Row(const Stage& s, int index) {
  return TopRow(s) + index;
}

// A frame around the block: `rows` blank rows and `columns` blank columns between the text and
// the frame on each side.
struct Frame {
  int top, left, bottom, right;
};
Frame FrameAround(const Stage& s, int rows, int columns) {
  const int top = TopRow(s) - rows - 1;
  const int left = LeftColumn(s) - columns - 1;
  return {top, left, top + LineCount(s) + 2 * rows + 1, left + Widest(s) + 2 * columns + 1};
}

// The box's frame: centred on the text, moved up and left where its shadow, a row below and
// two columns right of it, would leave the screen.
Frame BoxFrame(const Stage& s) {
  Frame f = FrameAround(s, 1, 2);
  const int left_by = std::max(0, f.right + 2 - s.columns);
  const int up_by = std::max(0, f.bottom + 1 - s.rows);
  return {f.top - up_by, f.left - left_by, f.bottom - up_by, f.right - left_by};
}

// ---------------------------------------------------------------- fitting

std::string GridName(const Stage& s) {
  return std::to_string(s.columns) + " x " + std::to_string(s.rows);
}

// "1 line", "2 lines".
std::string CountOfLines(int count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// What a larger grid would give, when the text would fit there. A limit that does not grow
// with the grid (the credits roll's) gives no hint.
std::string LargerGridHint(const Stage& s, int rows, int columns, bool grows_with_grid) {
  if (!grows_with_grid) return "";
  const bool taller = LineCount(s) > rows;
  const bool wider = Widest(s) > columns;
  if (LineCount(s) > rows + 43 - s.rows || Widest(s) > columns + 80 - s.columns) return "";
  if (wider && !taller) return " (--columns 80 gives longer lines)";
  if (s.columns == 80 && !wider) return " (--rows 43 gives more lines)";
  return " (--columns 80 --rows 43 make room for it)";
}

// The text fits when it has at most `rows` lines of at most `columns` characters.
std::optional<std::string> FitsIn(const Stage& s, int rows, int columns, const char* why,
                                  bool grows_with_grid = true) {
  if (LineCount(s) <= rows && Widest(s) <= columns) return std::nullopt;
  return "the text does not fit: on " + GridName(s) + " " + why + " takes at most " +
         std::to_string(rows) + " lines of " + std::to_string(columns) +
         " characters, and it has " + CountOfLines(LineCount(s)) + ", the longest of " +
         std::to_string(Widest(s)) + LargerGridHint(s, rows, columns, grows_with_grid);
}

std::optional<std::string> FitsScreen(const Stage& s) {
  return FitsIn(s, s.rows, s.columns, "the effect");
}
std::optional<std::string> FitsShot(const Stage& s) {
  return FitsIn(s, s.rows - 4, s.columns, "shooting (room for the guns)");
}
std::optional<std::string> FitsFramed(const Stage& s) {
  return FitsIn(s, s.rows - 4, s.columns - 6, "a frame");
}
std::optional<std::string> FitsBoxed(const Stage& s) {
  return FitsIn(s, s.rows - 5, s.columns - 8, "a box with its shadow");
}
// The fade plays in graphics mode 9, whose text grid is 25 rows whatever --rows says.
std::optional<std::string> FitsFade(const Stage& s) {
  // More rows would not help it; more columns would.
  return FitsIn(s, std::min(s.rows, 25), s.columns, "the fade", LineCount(s) <= 25);
}
std::optional<std::string> FitsCredits(const Stage& s) {
  return FitsIn(s, 32767, s.columns, "a credits roll", false);
}

// ---------------------------------------------------------------- big letters

constexpr int kGlyphPixels = 8;
constexpr int kPixelWidth = Console::kPixelWidth;
constexpr int kPixelHeight = Console::kMaxPixelHeight;
constexpr int kBigLineGap = 8;

// The largest letters that fit: XSize across (a letter is 16 x XSize pixels), and a height
// that keeps them about as tall as wide on the 4:3 screen.
struct BigSize {
  int x_size = 0;
  int y_size = 0;
};
BigSize BigSizeFor(const Stage& s) {
  const int widest = std::max(Widest(s), 1);
  for (int x_size = 4; x_size >= 1; --x_size) {
    const int y_size = static_cast<int>(std::lround(x_size * 1.46)) - 1;
    const int height = LineCount(s) * (kGlyphPixels * (y_size + 1) + kBigLineGap) - kBigLineGap;
    if (widest * 2 * kGlyphPixels * x_size <= kPixelWidth && height <= kPixelHeight) {
      return {x_size, y_size};
    }
  }
  return {};
}

std::optional<std::string> FitsBig(const Stage& s) {
  if (BigSizeFor(s).x_size > 0) return std::nullopt;
  return "the text does not fit: big letters take at most " +
         std::to_string(kPixelWidth / (2 * kGlyphPixels)) + " characters a line and " +
         std::to_string((kPixelHeight + kBigLineGap) / (kGlyphPixels + kBigLineGap)) +
         " lines, and it has " + CountOfLines(LineCount(s)) + ", the longest of " +
         std::to_string(Widest(s));
}

// ---------------------------------------------------------------- the screen

void TextScreen(Console& con, const Stage& s) {
  con.SetScreenMode(0);
  con.SetTextSize(s.columns, s.rows);
  con.SetColors(s.fore, s.back);
  con.ClearScreen();
}

// A colour code BoxText's centred placement splits back into fore and back: it rounds the
// quotient, so a background above 7 needs the foreground one lower.
std::optional<int> CentredColour(int fore, int back) {
  if (back < 8 || (back == 8 && fore % 2 == 0)) return fore * 16 + back;
  if (back > 8 && fore > 0) return (fore - 1) * 16 + back;
  return std::nullopt;
}

// The lines inside a frame drawn by TextBox, centred where the colours allow it.
void LinesInFrame(Console& con, const Stage& s, const Frame& f) {
  const std::optional<int> centred = CentredColour(s.fore, s.back);
  BoxTextOptions text{.top = f.top,
                      .left = f.left,
                      .bottom = f.bottom,
                      .right = f.right,
                      .text_row = BoxRow::kSecond,
                      .align = centred ? Align::kCentre : Align::kLeft};
  for (const std::string& line : s.lines) {
    text.lines.push_back({.clr = centred.value_or(s.fore * 16 + s.back), .text = Cp437ToUtf8(line)});
  }
  BoxText(con, text);
}

void DrawFrame(Console& con, const Stage& s, const Frame& f, int shadow) {
  TextBox(con, {.top = f.top,
                .left = f.left,
                .bottom = f.bottom,
                .right = f.right,
                .border = Border::kDouble,
                .clr = s.fore * 16 + s.back,
                .panel_back = s.back,
                .shadow_no = shadow,
                .shadow_pos = Corner::kSouthEast});
}

void PrintCentred(Console& con, const Stage& s) {
  for (int i = 0; i < LineCount(s); ++i) {
    CenterPrint(con, {.text = Cp437ToUtf8(s.lines[static_cast<std::size_t>(i)]),
                      .fore = s.fore,
                      .back = s.back,
                      .row = Row(s, i)});
  }
}

// ---------------------------------------------------------------- the effects

void PlayCenter(Console& con, const Stage& s) {
  TextScreen(con, s);
  PrintCentred(con, s);
}

void PlayTeletype(Console& con, const Stage& s) {
  TextScreen(con, s);
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    if (line.empty()) continue;
    TeleType(con, {.text = Cp437ToUtf8(line),
                   .fore = s.fore,
                   .back = s.back,
                   .row = Row(s, i),
                   .column = CentredColumn(s, line),
                   .pause = 0.04});
  }
}

// The letters fly six rows down into the first line, the gun two rows above where they start.
int ShotStart(const Stage& s) {
  return std::max(3, TopRow(s) - 6);
}

void PlayShoot(Console& con, const Stage& s) {
  TextScreen(con, s);
  // The lowest line first: a later flight would pass through the letters landed below it.
  for (int i = LineCount(s) - 1; i >= 0; --i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    con.SetColors(s.fore, s.back);  // the routine sets the foreground only
    ShootLetter(con, {.direction = Direction::kDown,
                      .text = Cp437ToUtf8(line),
                      .fore = s.fore,
                      .from_row = 3,
                      .to_row = Row(s, i),
                      .from_column = CentredColumn(s, line),
                      .pause = 0.002});
  }
}

void PlayBigFont(Console& con, const Stage& s) {
  con.SetScreenMode(9);
  const BigSize size = BigSizeFor(s);
  const int line_height = kGlyphPixels * (size.y_size + 1) + kBigLineGap;
  const int top = (kPixelHeight - LineCount(s) * line_height + kBigLineGap) / 2;
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    const int width = static_cast<int>(line.size()) * 2 * kGlyphPixels * size.x_size;
    BigFont(con, {.text = Cp437ToUtf8(line),
                  .fore = s.fore,
                  .edge = s.back == s.fore ? 0 : s.back,
                  .x = (kPixelWidth - width) / 2,
                  .y = top + i * line_height,
                  .x_size = size.x_size,
                  .y_size = size.y_size,
                  .spacing = 0});
  }
}

void PlayMarquee(Console& con, const Stage& s) {
  TextScreen(con, s);
  PrintCentred(con, s);
  const Frame f = FrameAround(s, 1, 2);
  Marquee(con, {.direction = Turn::kClockwise,
                .fore = s.fore,
                .back = s.back,
                .top = f.top,
                .left = f.left,
                .bottom = f.bottom,
                .right = f.right});
}

void PlayBox(Console& con, const Stage& s) {
  con.SetScreenMode(0);
  con.SetTextSize(s.columns, s.rows);
  con.SetColors(7, 0);
  con.ClearScreen();
  const Frame f = BoxFrame(s);
  DrawFrame(con, s, f, 3);
  LinesInFrame(con, s, f);
}

constexpr double kTickerPause = 0.05;

std::string JoinedLines(const Stage& s) {
  std::string message;
  for (const std::string& line : s.lines) message += (message.empty() ? "" : "   ") + line;
  return message;
}

// The longest message the ticker's pad of spaces allows.
int LongestTicker(const Stage& s) {
  return 2 * s.columns + 10;
}

// The routine runs columns - length + 11 blank steps before a message comes in, seconds
// of an empty row for a short one: the lines come again and again, as far as the ticker
// holds them, until the message fills the row.
std::string TickerMessage(const Stage& s) {
  const std::string once = JoinedLines(s);
  std::string message = once;
  while (static_cast<int>(message.size()) < s.columns + 10 &&
         static_cast<int>(message.size() + 3 + once.size()) <= LongestTicker(s)) {
    message += "   " + once;
  }
  return message;
}

// The ticker looks for a key once a step: until the message with its head and tail, coming
// in from the right after columns - length + 11 blank steps, stands in the middle.
int TickerWatch(const Stage& s) {
  const int length = static_cast<int>(TickerMessage(s).size());
  return s.columns - length + 12 + s.columns / 2 + (length + 10) / 2;
}
// The marquee looks once a cycle of its five steps.
int MarqueeWatch(const Stage&) {
  return 60;
}
int NoWatch(const Stage&) {
  return 0;
}

// The ticker's text must leave its pad of spaces a length of 0 or more.
std::optional<std::string> FitsTicker(const Stage& s) {
  const int most = LongestTicker(s);
  if (static_cast<int>(JoinedLines(s).size()) <= most) return std::nullopt;
  return "the text does not fit: on " + GridName(s) + " a ticker takes at most " +
         std::to_string(most) + " characters, and it has " +
         std::to_string(JoinedLines(s).size()) + " (lines are joined by three blanks)";
}

void PlayTicker(Console& con, const Stage& s) {
  TextScreen(con, s);
  ScrollMessage(con, {.message = Cp437ToUtf8(TickerMessage(s)),
                      .fore = s.fore,
                      .row = s.rows / 2 + 1,
                      .column = 1,
                      .width = s.columns,
                      .pause = kTickerPause});
}

// The whole screen moves up a row, the new bottom row blank in the background colour.
void ScrollUp(Console& con, const Stage& s) {
  Regs& regs = VideoRegisters(con);
  regs.ax = 0x0601;
  regs.bx = static_cast<uint16_t>((s.back & 0x0F) << 12);
  regs.cx = PackRowColumn(1, 1);
  regs.dx = PackRowColumn(s.rows, s.columns);
  con.CallVideoBios(regs);
}

// Each line enters centred on the bottom row and the screen scrolls up under it, until the
// lines stand in the middle of the screen.
void PlayCredits(Console& con, const Stage& s) {
  constexpr float kLinePause = 0.4f;
  TextScreen(con, s);
  // Inline the roll stops with its last line in, so that no blank rows are left under it.
  const int rise = s.inline_rows ? 0 : s.rows - TopRow(s) - LineCount(s) + 1;
  for (const std::string& line : s.lines) {
    ScrollUp(con, s);
    con.SetColors(s.fore, s.back);
    con.LocateCursor(static_cast<int16_t>(s.rows), static_cast<int16_t>(CentredColumn(s, line)));
    con.PutText(line);
    float pause = kLinePause;
    Delay(con, pause);
  }
  for (int step = 0; step < rise; ++step) {
    ScrollUp(con, s);
    float pause = kLinePause;
    Delay(con, pause);
  }
}

void PlayFill(Console& con, const Stage& s) {
  TextScreen(con, s);
  FillIt(con, {.random_back = true});
  const Frame f = FrameAround(s, 1, 2);
  DrawFrame(con, s, f, 0);
  LinesInFrame(con, s, f);
}

void PlayFade(Console& con, const Stage& s) {
  con.SetScreenMode(9);
  const Stage grid{s.lines, s.fore, s.back, con.ScreenColumns(), con.ScreenRows()};
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    if (line.empty()) continue;
    ColorPrint(con, {.text = Cp437ToUtf8(line),
                     .fore = s.fore,
                     .back = s.back,
                     .row = Row(grid, i),
                     .column = CentredColumn(grid, line)});
  }
  con.WaitSeconds(2);
  FadeOut(con, {.pause = 0.15});
}

// The screen is covered with the fill pattern; a window opens in the middle and the text
// appears in a box there.
void PlayOpen(Console& con, const Stage& s) {
  TextScreen(con, s);
  FillIt(con, {.random_back = false});
  const Frame f = FrameAround(s, 1, 2);
  OpenWindow(con,
             {.top = f.top, .left = f.left, .bottom = f.bottom, .right = f.right, .pause = 0.03});
  DrawFrame(con, s, f, 0);
  LinesInFrame(con, s, f);
}

// The lines are written against the left edge and slide into the middle.
void PlaySlide(Console& con, const Stage& s) {
  TextScreen(con, s);
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    con.LocateCursor(static_cast<int16_t>(Row(s, i)),
                     static_cast<int16_t>(CentredColumn(s, line) - LeftColumn(s) + 1));
    con.PutText(line);
  }
  MoveText(con, {.direction = Direction::kRight,
                 .top = TopRow(s),
                 .left = 1,
                 .bottom = TopRow(s) + LineCount(s) - 1,
                 .right = s.columns,
                 .steps = LeftColumn(s) - 1,
                 .pause = 0.02});
}

// The lines are shown, then split away in four strips that scroll up and down.
void PlaySplit(Console& con, const Stage& s) {
  TextScreen(con, s);
  PrintCentred(con, s);
  con.WaitSeconds(2);
  const int q = s.columns / 4;
  SplitClear(con, {.top = 1,
                   .bottom = s.rows,
                   .left1 = 1,
                   .right1 = q,
                   .left2 = q + 1,
                   .right2 = 2 * q,
                   .left3 = 2 * q + 1,
                   .right3 = 3 * q,
                   .left4 = 3 * q + 1,
                   .right4 = s.columns,
                   .pause = 0.03});
}

// ---------------------------------------------------------------- the rows they draw in

std::optional<RowSpan> TextRows(const Stage& s) {
  return RowSpan{TopRow(s), TopRow(s) + LineCount(s) - 1};
}
std::optional<RowSpan> ShotRows(const Stage& s) {
  return RowSpan{ShotStart(s) - 2, TopRow(s) + LineCount(s) - 1};
}
std::optional<RowSpan> FramedRows(const Stage& s) {
  const Frame f = FrameAround(s, 1, 2);
  return RowSpan{f.top, f.bottom};
}
std::optional<RowSpan> BoxedRows(const Stage& s) {
  const Frame f = BoxFrame(s);
  return RowSpan{f.top, f.bottom + 1};  // the shadow below
}
std::optional<RowSpan> TickerRows(const Stage& s) {
  return RowSpan{s.rows / 2 + 1, s.rows / 2 + 1};
}
std::optional<RowSpan> CreditRows(const Stage& s) {
  if (s.inline_rows) return RowSpan{std::max(1, s.rows - LineCount(s) + 1), s.rows};
  return RowSpan{std::min(TopRow(s), s.rows), s.rows};
}
std::optional<RowSpan> WholeScreen(const Stage& s) {
  return RowSpan{1, s.rows};
}
std::optional<RowSpan> NoRows(const Stage&) {
  return std::nullopt;
}

int StageGround(const Stage& s) {
  return (s.back & 7) * 16 + s.fore;
}
int BoxGround(const Stage&) {
  return 0x07;  // the box stands on the screen of the PC's own colours
}

constexpr Effect kEffects[] = {
    {.name = "center",
     .summary = "the lines centred on the screen",
     .watch_polls = NoWatch,
     .check = FitsScreen,
     .play = PlayCenter,
     .rows = TextRows,
     .ground = StageGround},
    {.name = "teletype",
     .summary = "the lines typed out with the clicks of a teleprinter",
     .watch_polls = NoWatch,
     .check = FitsScreen,
     .play = PlayTeletype,
     .rows = TextRows,
     .ground = StageGround},
    {.name = "shoot",
     .summary = "the letters shot down into place, one by one",
     .watch_polls = NoWatch,
     .check = FitsShot,
     .play = PlayShoot,
     .rows = ShotRows,
     .ground = StageGround},
    {.name = "bigfont",
     .summary = "the lines in big letters built from the ROM font",
     .watch_polls = NoWatch,
     .check = FitsBig,
     .play = PlayBigFont,
     .rows = NoRows,
     .ground = StageGround},
    {.name = "marquee",
     .summary = "the lines framed by running lights, until a key",
     .watch_polls = MarqueeWatch,
     .check = FitsFramed,
     .play = PlayMarquee,
     .rows = FramedRows,
     .ground = StageGround},
    {.name = "box",
     .summary = "the lines in a framed box with a shadow",
     .watch_polls = NoWatch,
     .check = FitsBoxed,
     .play = PlayBox,
     .rows = BoxedRows,
     .ground = BoxGround},
    {.name = "ticker",
     .summary = "the lines run through a ticker across the screen, until a key",
     .watch_polls = TickerWatch,
     .check = FitsTicker,
     .play = PlayTicker,
     .rows = TickerRows,
     .ground = StageGround},
    {.name = "credits",
     .summary = "the lines rolled up the screen like film credits",
     .watch_polls = NoWatch,
     .check = FitsCredits,
     .play = PlayCredits,
     .rows = CreditRows,
     .ground = StageGround},
    {.name = "fill",
     .summary = "the lines in a box on a screen of random colours",
     .watch_polls = NoWatch,
     .check = FitsFramed,
     .play = PlayFill,
     .rows = WholeScreen,
     .ground = StageGround},
    {.name = "fade",
     .summary = "the lines in graphics mode, fading out to black",
     .watch_polls = NoWatch,
     .check = FitsFade,
     .play = PlayFade,
     .rows = NoRows,
     .ground = StageGround},
    {.name = "open",
     .summary = "a window opens in a patterned screen and shows the lines",
     .watch_polls = NoWatch,
     .check = FitsFramed,
     .play = PlayOpen,
     .rows = WholeScreen,
     .ground = StageGround},
    {.name = "slide",
     .summary = "the lines slide in from the left edge",
     .watch_polls = NoWatch,
     .check = FitsScreen,
     .play = PlaySlide,
     .rows = TextRows,
     .ground = StageGround},
    {.name = "split",
     .summary = "the lines are split away in four strips",
     .watch_polls = NoWatch,
     .check = FitsScreen,
     .play = PlaySplit,
     .rows = TextRows,
     .ground = StageGround},
};

}  // namespace

std::span<const Effect> Effects() {
  return kEffects;
}

const Effect* FindEffect(const std::string& name) {
  for (const Effect& effect : kEffects) {
    if (name == effect.name) return &effect;
  }
  return nullptr;
}

}  // namespace kx::fx
