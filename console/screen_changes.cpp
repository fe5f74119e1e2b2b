/*
 * Records changes as generation numbers and answers each reader by comparing them with its token,
 * while Damage merges row bands into one covering band.
 */
#include "console/screen_changes.h"

#include <algorithm>

namespace kx {

void Damage::AddRows(int first, int last) {
  if (last < first) return;
  if (last_row < first_row) {
    first_row = first;
    last_row = last;
    return;
  }
  first_row = std::min(first_row, first);
  last_row = std::max(last_row, last);
}

void ScreenChanges::AddRows(int first, int last) {
  // Rows off the screen are clipped; a band wholly outside leaves the generation alone.
  first = std::max(first, 0);
  last = std::min(last, kMaxRows - 1);
  if (last < first) return;
  ++generation_;
  std::fill(row_at_.begin() + first, row_at_.begin() + last + 1, generation_);
}

void ScreenChanges::AddWhole() {
  whole_at_ = ++generation_;
}

ScreenChangeSet ScreenChanges::Since(uint64_t token) const {
  ScreenChangeSet changes;
  changes.generation = generation_;
  if (token >= generation_) return changes;
  if (token < whole_at_) {
    changes.whole = true;
    return changes;
  }
  for (int row = 0; row < kMaxRows; ++row) {
    if (row_at_[static_cast<std::size_t>(row)] <= token) continue;
    // Adjacent changed rows join the open span: rows 3, 4 and 7 give 3 to 4 and 7 to 7.
    if (!changes.rows.empty() && changes.rows.back().last == row - 1) {
      changes.rows.back().last = row;
    } else {
      changes.rows.push_back({row, row});
    }
  }
  return changes;
}

}  // namespace kx
