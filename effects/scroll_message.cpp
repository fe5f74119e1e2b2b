// ScrollMessage: a ticker that runs a message through a one-row window until a key is pressed.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

const std::string kHead = "+---<] ";
const std::string kTail = " [>";

// Enough blanks on both sides that every pass begins and ends with an empty window.
std::string Ticker(const std::string& Message, int16_t pad) {
  return Spaces(pad) + kHead + Message + kTail + Spaces(pad);
}

struct TickerWindow {
  int16_t row, column, width;
  int16_t fore;
};

void ShowStep(Console& con, const TickerWindow& w, const std::string& ticker, int16_t i,
              float& Pause) {
  con.LocateCursor(w.row, w.column);
  con.SetColors(w.fore);
  con.PutText(Substring(ticker, i, w.width));
  Delay(con, Pause);
}

// One pass, from a blank window until the closing ">" stands in the window's first column.
// Returns true when a key ended it. The last step of a pass does not look at the keyboard.
bool RunPass(Console& con, const TickerWindow& w, const std::string& ticker, int16_t pad,
             float& Pause) {
  const int16_t last = Wrap16(Len(ticker) - pad);
  int16_t i = 1;
  for (;;) {
    ShowStep(con, w, ticker, i, Pause);
    if (i == last) return false;
    i = Wrap16(i + 1);
    if (!con.PollKey().empty()) return true;
  }
}

}  // namespace

void ScrollMessage(Console& con, std::string& Message, int16_t& Fore, int16_t& Row, int16_t& Clm,
                   int16_t& Width, float& Pause) {
  const int16_t columns = con.ScreenColumns();
  const int16_t pad = Wrap16(Width + columns - Len(Message) + 10);
  const TickerWindow window{Row, Clm, Width, Fore};
  while (!RunPass(con, window, Ticker(Message, pad), pad, Pause)) {
  }
  ClearArguments(Message, Fore, Row, Clm, Width, Pause);
  ResetColors(con);
}

}  // namespace kx
