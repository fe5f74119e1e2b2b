/*
 * Reads a growing file on from a kept offset, line by line.
 */
#include "support/appended_lines.h"

#include <fstream>
#include <string>

namespace kx::test {

void AppendedLines::ReadOn(const std::function<void(std::string_view)>& each) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  in.seekg(static_cast<std::streamoff>(read_));
  for (std::string line; std::getline(in, line);) {
    // Leaves read_ at the unfinished line's start, to be read again whole.
    if (in.eof()) return;  // no newline yet
    read_ += line.size() + 1;
    each(line);
  }
}

}  // namespace kx::test
