// How a file of JSON lines (a trace) reads after a run: whole to its last line or not.
#pragma once

#include <filesystem>
#include <string>

namespace kx::test {

struct JsonLines {
  int count = 0;
  int first_bad = 0;     // the first line that is not one whole JSON value, from 1; 0: none
  std::string bad_line;  // that line
  bool ends_whole = false;  // the file ends with a line's newline
};

// A run's trace holds a few hundred thousand lines; this is built with the optimiser, where
// the tests' own code is not, and checks each line without building it.
JsonLines ReadJsonLines(const std::filesystem::path& file);

}  // namespace kx::test
