// A Marquee inside a program's own ncurses interface: the program owns the loop, reads its
// keys, steps the effect one frame at a time and draws only the rows that changed. Any key
// ends the Marquee (and the program); q leaves at once, cancelling it.
#include <curses.h>
#include <kelvorantix/console.h>
#include <kelvorantix/effects.h>
#include <kelvorantix/player.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

// The PC key for a key ncurses read, if it has one.
std::optional<kx::PcKey> PcKeyOf(int ch) {
  switch (ch) {
    case '\n': case KEY_ENTER: return kx::KeyFromName("Enter");
    case 27: return kx::KeyFromName("Esc");
    case ' ': return kx::KeyFromName("Space");
    case KEY_UP: return kx::KeyFromName("Up");
    case KEY_DOWN: return kx::KeyFromName("Down");
    default: return ch > ' ' && ch < 127 ? kx::KeyFromName(std::string(1, char(ch))) : std::nullopt;
  }
}

void SetUpColours() {
  // The PC's colour numbers in the order of ncurses' eight.
  const short kCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                            COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  start_color();
  for (int fore = 0; fore < 8; ++fore)
    for (int back = 0; back < 8; ++back)
      init_pair(short(1 + fore * 8 + back), kCurses[fore], kCurses[back]);
}

void DrawRow(const kx::TextCells& cells, int row) {
  for (int column = 0; column < cells.columns(); ++column) {
    const kx::Cell cell = cells.at(row, column);
    std::string glyph;
    kx::AppendUtf8(glyph, cell.character);
    attr_t look = COLOR_PAIR(1 + (cell.fore & 7) * 8 + cell.back);
    if (cell.fore >= 8) look |= A_BOLD;
    if (cell.blink) look |= A_BLINK;
    attrset(look);
    mvaddstr(row, column, glyph.c_str());
  }
}

// Only what changed since this program last drew.
void Draw(const kx::Console& con, kx::ChangeReader& reader) {
  const kx::ScreenChangeSet changes = reader.Take(con);
  const kx::TextCells cells(con);
  if (changes.whole) {
    for (int row = 0; row < cells.rows(); ++row) DrawRow(cells, row);
  }
  for (const kx::RowSpan& span : changes.rows)
    for (int row = span.first; row <= span.last; ++row) DrawRow(cells, row);
  refresh();
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  SetUpColours();

  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    kx::CenterPrint(c, {.text = "Kelvorantix Effects", .fore = 15, .back = 1, .row = 12});
    kx::CenterPrint(c, {.text = "press any key", .fore = 7, .row = 14});
    kx::Marquee(c, {.fore = 14, .back = 1, .top = 9, .left = 22, .bottom = 16, .right = 59});
  });
  kx::ChangeReader reader;
  while (!player.done()) {
    const int ch = getch();
    if (ch == 'q') player.Cancel();
    else if (const auto key = PcKeyOf(ch)) player.PressKey(*key);
    player.StepFrame();
    Draw(con, reader);
    napms(1000 / kx::kFramesPerSecond);  // the program's own pace: about one frame's time
  }
  endwin();
  return player.state() == kx::PlayerState::kFinished ? 0 : 1;
}
