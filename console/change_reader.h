// One reader's place in a console's changes: a view, a recording or a program's own drawing
// each keeps one and so follows the screen on its own.
#pragma once

#include <cstdint>

#include "console.h"

namespace kx {

class ChangeReader {
 public:
  // What changed since this reader last took (the whole screen the first time), and moves on.
  ScreenChangeSet Take(const Console& con) {
    ScreenChangeSet changes = con.changes().Since(token_);
    token_ = changes.generation;
    return changes;
  }
  // Whether Take would find anything, without moving on.
  bool Pending(const Console& con) const { return con.changes().ChangedSince(token_); }
  // Forgets what it saw: the next Take gets the whole screen.
  void Reset() { token_ = 0; }

 private:
  uint64_t token_ = 0;
};

}  // namespace kx
