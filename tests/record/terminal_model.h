// A small terminal for replaying terminal output: characters, cursor moves and clears, with
// autowrap off; colours and modes are read and ignored.
#pragma once

#include <string>
#include <vector>

namespace kx::test {

// Replays a byte stream into a grid of code points that tests read back cell by cell. Feed walks
// the bytes once: control bytes move the cursor, ESC goes to Escape, and the rest is decoded by
// Utf8 and stored by Put. Escape passes public CSI sequences to Csi. These helpers share the
// cursor, which each move clamps to the grid so that Put can index without a check.
class TerminalModel {
 public:
  TerminalModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows), U' ') {}

  // No state is kept for a sequence cut off at the end, so each call needs whole characters and
  // sequences.
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (byte == '\r') {
        column_ = 0, ++i;
      } else if (byte == '\n') {
        // Only the row moves; on the last row nothing scrolls.
        row_ = std::min(row_ + 1, rows_ - 1), ++i;
      } else if (byte == '\b') {
        column_ = std::max(column_ - 1, 0), ++i;
      } else {
        Put(Utf8(bytes, i));
      }
    }
  }
  char32_t At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

 private:
  static char32_t Utf8(const std::string& bytes, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload: for E2 96 88 it leaves 2, and the two following
    // bytes make it U+2588.
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra && i < bytes.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
    }
    return ch;
  }
  void Put(char32_t ch) {
    cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = ch;
    // In the last column the cursor stays, so the next character overwrites that cell.
    column_ = std::min(column_ + 1, columns_ - 1);
  }
  // Returns the index after the sequence starting after ESC.
  std::size_t Escape(const std::string& bytes, std::size_t i) {
    if (i >= bytes.size()) return i;
    if (bytes[i] == '_' || bytes[i] == 'P') {  // string sequences up to ESC backslash
      const std::size_t end = bytes.find("\x1b\\", i);
      return end == std::string::npos ? bytes.size() : end + 2;
    }
    if (bytes[i] != '[') return i + 1;
    ++i;
    const bool private_mode = i < bytes.size() && bytes[i] == '?';
    if (private_mode) ++i;
    // Starting with one zero means Csi can read p[0] even when no number was given.
    std::vector<int> params{0};
    for (; i < bytes.size(); ++i) {
      const char ch = bytes[i];
      if (ch >= '0' && ch <= '9') {
        params.back() = params.back() * 10 + (ch - '0');
      } else if (ch == ';') {
        params.push_back(0);
      } else if (ch == '$') {
        continue;
      } else {
        if (!private_mode) Csi(ch, params);
        return i + 1;
      }
    }
    return i;
  }
  void Csi(char command, const std::vector<int>& p) {
    const int first = p[0];
    switch (command) {
      case 'H':
        // Positions count from 1, and zero or missing means 1: "5;10H" gives row 4, column 9.
        row_ = std::clamp((first > 0 ? first : 1) - 1, 0, rows_ - 1);
        column_ = std::clamp((p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1, 0, columns_ - 1);
        break;
      case 'C':
        column_ = std::min(column_ + std::max(first, 1), columns_ - 1);
        break;
      case 'D':
        column_ = std::max(column_ - std::max(first, 1), 0);
        break;
      case 'J':
        if (first == 2) std::fill(cells_.begin(), cells_.end(), U' ');
        break;
      default:
        break;
    }
  }

  int columns_;
  int rows_;
  int row_ = 0;
  int column_ = 0;
  std::vector<char32_t> cells_;
};

}  // namespace kx::test
