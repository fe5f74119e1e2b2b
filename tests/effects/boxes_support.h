// Helpers shared by the tests of the box and window routines: texts of character codes,
// screen painting and the kind of a fatal error.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"
#include "effects/effects.h"
#include "support/machine.h"

namespace kx::boxes_test {

// Text built from character codes.
inline std::string Text(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(static_cast<uint8_t>(code));
  return text;
}

// Puts a letter in every cell, varying with the position, in one attribute.
inline void PaintCells(Console& con, uint8_t attribute) {
  for (int row = 1; row <= con.rows(); ++row) {
    for (int column = 1; column <= con.columns(); ++column) {
      const int offset = ((row - 1) * con.columns() + column - 1) * 2;
      con.PokeVideo(offset, 'a' + (row * 3 + column) % 26);
      con.PokeVideo(offset + 1, attribute);
    }
  }
}

// The cells of one row from a column on, as character codes.
inline std::string Cells(const Console& con, int row, int column, int count) {
  return test::RowText(con, row).substr(static_cast<std::size_t>(column - 1),
                                        static_cast<std::size_t>(count));
}

// Fills video memory from offset 0 to last with bytes that differ from their neighbours.
inline void PaintBytes(Console& con, int last, int seed) {
  for (int offset = 0; offset <= last; ++offset) con.PokeVideo(offset, (offset * 7 + seed) & 0xFF);
}

inline FatalKind FatalKindOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "no fatal error";
  return FatalKind::kIllegalFunctionCall;
}

}  // namespace kx::boxes_test
