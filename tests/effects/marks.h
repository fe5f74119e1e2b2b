// Screens whose every cell tells where it came from, for the tests of routines that move
// and clear parts of the screen: the character names the row, the attribute the column.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "support/machine.h"

namespace kx::test {

inline uint8_t RowMark(int row) {
  return static_cast<uint8_t>('A' + (row - 1) % 58);
}
inline uint8_t ColumnMark(int column) {
  return static_cast<uint8_t>(column & 0x7F);
}

inline void FillMarks(Console& con) {
  for (int row = 1; row <= con.rows(); ++row) {
    for (int column = 1; column <= con.columns(); ++column) {
      const int at = CellOffset(con, row, column);
      con.PokeVideo(at, RowMark(row));
      con.PokeVideo(at + 1, ColumnMark(column));
    }
  }
}

}  // namespace kx::test
