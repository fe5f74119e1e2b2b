// What changed on the screen, kept for any number of readers at once.
//
// Every change the machine makes to what the screen shows bumps a generation number. A reader
// keeps the generation it last saw (its token) and asks what changed since: each reader
// follows on its own, and asking changes nothing, so any number of them can read the same
// `const Console&`. A mode change, a new text grid and a palette change count as the whole
// screen. Rows are counted from 0: text rows in the text mode, pixel rows in the graphics
// modes, as wide as the screen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kx {

// A band of rows a reader has yet to redraw, gathered from one or more change sets: text
// rows in the text modes and pixel rows in the graphics modes; full means everything.
struct Damage {
  bool full = false;
  int first_row = 0;
  int last_row = -1;
  bool Empty() const { return !full && last_row < first_row; }
  void AddRows(int first, int last);
};

// A run of changed rows, first to last inclusive.
struct RowSpan {
  int first = 0;
  int last = -1;
  bool operator==(const RowSpan&) const = default;
};

// The changes since a reader's token.
struct ScreenChangeSet {
  uint64_t generation = 0;  // the reader's token from now on
  bool whole = false;       // everything may have changed: redraw the whole screen
  std::vector<RowSpan> rows;  // when not whole: the changed rows, in order, none adjacent
  bool Empty() const { return !whole && rows.empty(); }
};

class ScreenChanges {
 public:
  // The most rows a screen has: 350 pixel rows in mode 9.
  static constexpr int kMaxRows = 350;

  // The machine's side.
  void AddRows(int first, int last);
  void AddWhole();

  // The readers' side. A token of 0 (a reader that has seen nothing) gets the whole screen.
  uint64_t generation() const { return generation_; }
  bool ChangedSince(uint64_t token) const { return generation_ > token; }
  ScreenChangeSet Since(uint64_t token) const;

 private:
  uint64_t generation_ = 0;
  uint64_t whole_at_ = 0;
  std::array<uint64_t, kMaxRows> row_at_{};  // the generation of each row's last change
};

}  // namespace kx
