#include "fx/effects.h"

#include <algorithm>
#include <cmath>

#include "effects/effects.h"

namespace kx::fx {

namespace {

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
int16_t TopRow(const Stage& s) {
  return static_cast<int16_t>((s.rows - LineCount(s)) / 2 + 1);
}
int16_t LeftColumn(const Stage& s) {
  return static_cast<int16_t>((s.columns - Widest(s)) / 2 + 1);
}
int16_t CentredColumn(const Stage& s, const std::string& line) {
  return static_cast<int16_t>((s.columns - static_cast<int>(line.size())) / 2 + 1);
}
int16_t Row(const Stage& s, int index) {
  return static_cast<int16_t>(TopRow(s) + index);
}

// A frame around the block: `rows` blank rows and `columns` blank columns between the text and
// the frame on each side.
struct Frame {
  int16_t top, left, bottom, right;
};
Frame FrameAround(const Stage& s, int rows, int columns) {
  const int top = TopRow(s) - rows - 1;
  const int left = LeftColumn(s) - columns - 1;
  return {static_cast<int16_t>(top), static_cast<int16_t>(left),
          static_cast<int16_t>(top + LineCount(s) + 2 * rows + 1),
          static_cast<int16_t>(left + Widest(s) + 2 * columns + 1)};
}

// ---------------------------------------------------------------- fitting

std::string GridName(const Stage& s) {
  return std::to_string(s.columns) + " x " + std::to_string(s.rows);
}

// The text fits when it has at most `rows` lines of at most `columns` characters.
std::optional<std::string> FitsIn(const Stage& s, int rows, int columns, const char* why) {
  if (LineCount(s) <= rows && Widest(s) <= columns) return std::nullopt;
  std::string hint = s.rows < 43 && LineCount(s) > rows ? " (--rows 43 gives more lines)" : "";
  if (s.columns < 80 && Widest(s) > columns) hint = " (--columns 80 gives longer lines)";
  return "the text does not fit: on " + GridName(s) + " " + why + " takes at most " +
         std::to_string(rows) + " lines of " + std::to_string(columns) +
         " characters, and it has " + std::to_string(LineCount(s)) + " lines, the longest of " +
         std::to_string(Widest(s)) + hint;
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
std::optional<std::string> FitsCredits(const Stage& s) {
  return FitsIn(s, 32767, s.columns, "a credits roll");
}

// ---------------------------------------------------------------- big letters

constexpr int kGlyphPixels = 8;
constexpr int kPixelWidth = Console::kPixelWidth;
constexpr int kPixelHeight = Console::kMaxPixelHeight;
constexpr int kBigLineGap = 8;

// The largest letters that fit: XSize across (a letter is 16 x XSize pixels), and a height
// that keeps them about as tall as wide on the 4:3 screen.
struct BigSize {
  int16_t x_size = 0;
  int16_t y_size = 0;
};
BigSize BigSizeFor(const Stage& s) {
  const int widest = std::max(Widest(s), 1);
  for (int x_size = 4; x_size >= 1; --x_size) {
    const int y_size = static_cast<int>(std::lround(x_size * 1.46)) - 1;
    const int height = LineCount(s) * (kGlyphPixels * (y_size + 1) + kBigLineGap) - kBigLineGap;
    if (widest * 2 * kGlyphPixels * x_size <= kPixelWidth && height <= kPixelHeight) {
      return {static_cast<int16_t>(x_size), static_cast<int16_t>(y_size)};
    }
  }
  return {};
}

std::optional<std::string> FitsBig(const Stage& s) {
  if (BigSizeFor(s).x_size > 0) return std::nullopt;
  return "the text does not fit: big letters take at most " +
         std::to_string(kPixelWidth / (2 * kGlyphPixels)) + " characters a line and " +
         std::to_string((kPixelHeight + kBigLineGap) / (kGlyphPixels + kBigLineGap)) +
         " lines, and it has " + std::to_string(LineCount(s)) + " lines, the longest of " +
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
std::optional<int16_t> CentredColour(int16_t fore, int16_t back) {
  if (back < 8) return static_cast<int16_t>(fore * 16 + back);
  if (back == 8 && fore % 2 == 0) return static_cast<int16_t>(fore * 16 + back);
  if (back > 8 && fore > 0) return static_cast<int16_t>((fore - 1) * 16 + back);
  return std::nullopt;
}

// The lines inside a frame drawn by TextBox, centred where the colours allow it.
void LinesInFrame(Console& con, const Stage& s, const Frame& f) {
  const int16_t count = static_cast<int16_t>(LineCount(s));
  const std::optional<int16_t> centred = CentredColour(s.fore, s.back);
  NumberArray colours(0, count);
  TextArray texts(0, count);
  for (int i = 1; i <= count; ++i) {
    colours[i] = centred.value_or(static_cast<int16_t>(s.fore * 16 + s.back));
    texts[i] = s.lines[static_cast<std::size_t>(i - 1)];
  }
  int16_t top = f.top, left = f.left, bottom = f.bottom, right = f.right, lines = count;
  std::string place = centred ? "SC" : "SL";
  BoxText(con, top, left, bottom, right, place, colours, texts, lines);
}

void DrawFrame(Console& con, const Stage& s, const Frame& f, int16_t shadow) {
  int16_t top = f.top, left = f.left, bottom = f.bottom, right = f.right;
  int16_t colour = static_cast<int16_t>(s.fore * 16 + s.back), panel = s.back;
  std::string border = "D", shadow_pos = "SE", title, title_pos = "T";
  int16_t title_colour = 0;
  TextBox(con, top, left, bottom, right, border, colour, panel, shadow, shadow_pos, title,
          title_pos, title_colour);
}

void PrintCentred(Console& con, const Stage& s) {
  for (int i = 0; i < LineCount(s); ++i) {
    std::string mode = "T", direction = "H", text = s.lines[static_cast<std::size_t>(i)];
    int16_t fore = s.fore, back = s.back, row = Row(s, i);
    CenterPrint(con, mode, direction, text, fore, back, row);
  }
}

void Wait(Console& con, float seconds) {
  Delay(con, seconds);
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
    std::string mode = "T", text = line;
    int16_t fore = s.fore, back = s.back, row = Row(s, i), column = CentredColumn(s, line);
    int16_t row_step = 0, column_step = 1;
    float pause = 0.04f;
    TeleType(con, mode, text, fore, back, row, column, row_step, column_step, pause);
    con.SetColors(s.fore, s.back);
  }
}

void PlayShoot(Console& con, const Stage& s) {
  TextScreen(con, s);
  // The lowest line first: a later flight would pass through the letters landed below it.
  for (int i = LineCount(s) - 1; i >= 0; --i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    std::string direction = "D", text = line;
    int16_t fore = s.fore, from_row = 3, to_row = Row(s, i), from_column = CentredColumn(s, line);
    int16_t to_column = 0, spacing = 0;
    float pause = 0.002f;
    ShootLetter(con, direction, text, fore, from_row, to_row, from_column, to_column, spacing,
                pause);
    con.SetColors(s.fore, s.back);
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
    std::string text = line;
    int16_t fore = s.fore, edge = s.back == s.fore ? 0 : s.back;
    int16_t x = static_cast<int16_t>((kPixelWidth - width) / 2);
    int16_t y = static_cast<int16_t>(top + i * line_height);
    int16_t x_size = size.x_size, y_size = size.y_size, spacing = 0, y_step = 0;
    BigFont(con, text, fore, edge, x, y, x_size, y_size, spacing, y_step);
  }
}

void PlayMarquee(Console& con, const Stage& s) {
  TextScreen(con, s);
  PrintCentred(con, s);
  const Frame f = FrameAround(s, 1, 2);
  std::string direction = "R";
  int16_t fore = s.fore, back = s.back, top = f.top, left = f.left, bottom = f.bottom,
          right = f.right;
  Marquee(con, direction, fore, back, top, left, bottom, right);
}

void PlayBox(Console& con, const Stage& s) {
  con.SetScreenMode(0);
  con.SetTextSize(s.columns, s.rows);
  con.SetColors(7, 0);
  con.ClearScreen();
  const Frame f = FrameAround(s, 1, 2);
  DrawFrame(con, s, f, 3);
  LinesInFrame(con, s, f);
}

constexpr float kTickerPause = 0.05f;

std::string TickerMessage(const Stage& s) {
  std::string message;
  for (const std::string& line : s.lines) message += (message.empty() ? "" : "   ") + line;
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
  const int most = 2 * s.columns + 10;
  if (static_cast<int>(TickerMessage(s).size()) <= most) return std::nullopt;
  return "the text does not fit: on " + GridName(s) + " a ticker takes at most " +
         std::to_string(most) + " characters, and it has " +
         std::to_string(TickerMessage(s).size()) + " (lines are joined by three blanks)";
}

void PlayTicker(Console& con, const Stage& s) {
  TextScreen(con, s);
  std::string message = TickerMessage(s);
  int16_t fore = s.fore, row = static_cast<int16_t>(s.rows / 2 + 1), column = 1, width = s.columns;
  float pause = kTickerPause;
  ScrollMessage(con, message, fore, row, column, width, pause);
}

// Each line enters centred on the bottom row and the whole screen scrolls up under it, until
// the lines stand in the middle of the screen.
void ScrollUp(Console& con, const Stage& s) {
  Regs& regs = con.regs();
  regs.ax = 0x0601;
  regs.bx = static_cast<uint16_t>((s.back & 0x0F) << 12);
  regs.cx = PackRowColumn(1, 1);
  regs.dx = PackRowColumn(s.rows, s.columns);
  con.CallVideoBios(regs);
}

void PlayCredits(Console& con, const Stage& s) {
  TextScreen(con, s);
  const int rise = s.rows - TopRow(s) - LineCount(s) + 1;
  for (const std::string& line : s.lines) {
    ScrollUp(con, s);
    con.SetColors(s.fore, s.back);
    con.LocateCursor(s.rows, CentredColumn(s, line));
    con.PutText(line);
    Wait(con, 0.4f);
  }
  for (int step = 0; step < rise; ++step) {
    ScrollUp(con, s);
    Wait(con, 0.4f);
  }
}

void PlayFill(Console& con, const Stage& s) {
  TextScreen(con, s);
  std::string mode = "T", random_back = "Y";
  FillIt(con, mode, random_back);
  const Frame f = FrameAround(s, 1, 2);
  DrawFrame(con, s, f, 0);
  LinesInFrame(con, s, f);
}

void PlayFade(Console& con, const Stage& s) {
  con.SetScreenMode(9);
  const Stage grid{s.lines, s.fore, s.back, con.ScreenColumns(), con.ScreenRows()};
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    std::string direction = "H", text = line;
    int16_t fore = s.fore, back = s.back, row = Row(grid, i), column = CentredColumn(grid, line);
    if (text.empty()) continue;
    ColorPrint(con, direction, text, fore, back, row, column);
  }
  con.WaitSeconds(2);
  float pause = 0.15f;
  FadeOut(con, pause);
}

// The screen is covered with the fill pattern; a window opens in the middle and the text
// appears in a box there.
void PlayOpen(Console& con, const Stage& s) {
  TextScreen(con, s);
  std::string mode = "T", random_back = "N";
  FillIt(con, mode, random_back);
  const Frame f = FrameAround(s, 1, 2);
  std::string direction = "U";
  int16_t lines = 1, top = f.top, left = f.left, bottom = f.bottom, right = f.right;
  float pause = 0.03f;
  OpenWindow(con, direction, lines, top, left, bottom, right, pause);
  DrawFrame(con, s, f, 0);
  LinesInFrame(con, s, f);
}

// The lines are written against the left edge and slide into the middle.
void PlaySlide(Console& con, const Stage& s) {
  TextScreen(con, s);
  con.SetColors(s.fore, s.back);
  for (int i = 0; i < LineCount(s); ++i) {
    const std::string& line = s.lines[static_cast<std::size_t>(i)];
    con.LocateCursor(Row(s, i), static_cast<int16_t>(CentredColumn(s, line) - LeftColumn(s) + 1));
    con.PutText(line);
  }
  std::string direction = "R";
  int16_t top = TopRow(s), left = 1, bottom = static_cast<int16_t>(TopRow(s) + LineCount(s) - 1),
          right = s.columns, steps = static_cast<int16_t>(LeftColumn(s) - 1);
  float pause = 0.02f;
  if (LineCount(s) > 0) MoveText(con, direction, top, left, bottom, right, steps, pause);
}

// The lines are shown, then split away in four strips that scroll up and down.
void PlaySplit(Console& con, const Stage& s) {
  TextScreen(con, s);
  PrintCentred(con, s);
  con.WaitSeconds(2);
  const int quarter = s.columns / 4;
  int16_t top = 1, bottom = s.rows;
  int16_t l1 = 1, r1 = static_cast<int16_t>(quarter), l2 = static_cast<int16_t>(quarter + 1),
          r2 = static_cast<int16_t>(2 * quarter), l3 = static_cast<int16_t>(2 * quarter + 1),
          r3 = static_cast<int16_t>(3 * quarter), l4 = static_cast<int16_t>(3 * quarter + 1),
          r4 = s.columns;
  float pause = 0.03f;
  SplitClear(con, top, bottom, l1, r1, l2, r2, l3, r3, l4, r4, pause);
}

constexpr Effect kEffects[] = {
    {"center", "the lines centred on the screen", NoWatch, FitsScreen, PlayCenter},
    {"teletype", "the lines typed out with the clicks of a teleprinter", NoWatch, FitsScreen,
     PlayTeletype},
    {"shoot", "the letters shot down into place, one by one", NoWatch, FitsShot, PlayShoot},
    {"bigfont", "the lines in big letters built from the ROM font", NoWatch, FitsBig, PlayBigFont},
    {"marquee", "the lines framed by running lights, until a key", MarqueeWatch, FitsFramed,
     PlayMarquee},
    {"box", "the lines in a framed box with a shadow", NoWatch, FitsBoxed, PlayBox},
    {"ticker", "the lines run through a ticker across the screen, until a key", TickerWatch,
     FitsTicker, PlayTicker},
    {"credits", "the lines rolled up the screen like film credits", NoWatch, FitsCredits,
     PlayCredits},
    {"fill", "the lines in a box on a screen of random colours", NoWatch, FitsFramed, PlayFill},
    {"fade", "the lines in graphics mode, fading out to black", NoWatch, FitsScreen, PlayFade},
    {"open", "a window opens in a patterned screen and shows the lines", NoWatch, FitsFramed,
     PlayOpen},
    {"slide", "the lines slide in from the left edge", NoWatch, FitsScreen, PlaySlide},
    {"split", "the lines are split away in four strips", NoWatch, FitsScreen, PlaySplit},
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
