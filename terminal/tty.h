// The terminal itself: raw keyboard input, the alternate screen, a hidden cursor and the
// window title, all put back however the process ends, a crash included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "screen.h"

namespace kx {

// Owns the terminal on standard input and output from Open to Close (or destruction).
// Only one can be open at a time: the crash handlers restore the terminal it set up. The
// stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) are not its business: a live view takes
// them (live/stop_signals.h) and ends its run, which closes the terminal the usual way.
class TerminalTty {
 public:
  TerminalTty() = default;
  TerminalTty(const TerminalTty&) = delete;
  TerminalTty& operator=(const TerminalTty&) = delete;
  ~TerminalTty() { Close(); }

  // Saves the terminal's modes, switches to raw input, the alternate screen and a hidden
  // cursor, and installs the handlers that undo this on crashes. With inline_rows, the
  // normal screen is kept instead: that many rows from the cursor's line down are made
  // room for and drawn in, and stay as they are when the terminal is given back, with the
  // cursor on the line below them.
  [[nodiscard]] bool Open(std::string* error, int inline_rows = 0);
  // Puts everything back; harmless when not open.
  void Close();
  bool is_open() const { return open_; }
  // Gives the terminal back and stops the process's job (Ctrl+Z); returns once the job is
  // continued, with the terminal ours again and a resize pending so that all is redrawn.
  void Suspend();

  TermSize Size() const;
  // The pixel size of one cell, when the terminal tells it (else 0, 0).
  std::pair<int, int> CellPixels() const;
  // True once after each change of the window size.
  bool TakeResized();
  // Writes everything, retrying short writes.
  void Write(std::string_view bytes);
  // Waits up to timeout_ms (-1: without limit) for input and reads what is there. Returns
  // false when nothing came, on a signal too.
  bool Read(int timeout_ms, std::string& bytes);
  // The terminal has gone away (its input ended).
  bool hung_up() const { return hung_up_; }

 private:
  std::string Enter() const;

  bool open_ = false;
  int inline_rows_ = 0;
  bool hung_up_ = false;
};

// Milliseconds of a steady clock, for key timing and pacing.
int64_t MonotonicMs();
int64_t MonotonicUs();

}  // namespace kx
