/*
 * Counts a file's lines and keeps the first that is not JSON.
 */
#include "support/json_lines.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace kx::test {

JsonLines ReadJsonLines(const std::filesystem::path& file) {
  JsonLines lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    ++lines.count;
    // getline meets the end of the file only when the line lacks its newline.
    lines.ends_whole = !in.eof();
    if (lines.first_bad == 0 && !nlohmann::json::accept(line)) {
      lines.first_bad = lines.count;
      lines.bad_line = line;
    }
  }
  return lines;
}

}  // namespace kx::test
