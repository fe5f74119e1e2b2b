// A run's trace, a file of JSON lines: whole to its last line or not, and its operations.
// Built with the optimiser, where the tests' own code is not: a trace holds up to a few
// hundred thousand lines, too many to read at -O0 under the sanitizers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kx::test {

struct JsonLines {
  int count = 0;
  int first_bad = 0;        // the first line that is not one whole JSON value, from 1; 0: none
  std::string bad_line;     // that line
  bool ends_whole = false;  // the file ends with a line's newline
};

// Checks each line without building it.
JsonLines ReadJsonLines(const std::filesystem::path& file);

struct TraceOp {
  double t = 0;
  std::string op;
  std::string result;  // "" when the result is not a string
};

// Every line of a trace; a line that is not a traced operation throws.
std::vector<TraceOp> ReadTraceOps(const std::filesystem::path& file);

}  // namespace kx::test
