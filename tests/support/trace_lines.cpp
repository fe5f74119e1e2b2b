#include "support/trace_lines.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace kx::test {

JsonLines ReadJsonLines(const std::filesystem::path& file) {
  JsonLines lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    ++lines.count;
    lines.ends_whole = !in.eof();
    if (lines.first_bad == 0 && !nlohmann::json::accept(line)) {
      lines.first_bad = lines.count;
      lines.bad_line = line;
    }
  }
  return lines;
}

std::vector<TraceOp> ReadTraceOps(const std::filesystem::path& file) {
  std::vector<TraceOp> ops;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const auto record = nlohmann::json::parse(line);
    const auto& result = record.at("result");
    ops.push_back({record.at("t").get<double>(), record.at("op").get<std::string>(),
                   result.is_string() ? result.get<std::string>() : ""});
  }
  return ops;
}

}  // namespace kx::test
