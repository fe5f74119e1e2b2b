#include "support/trace_lines.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kx::test {
namespace {

// The reader's own JSON type, of internal linkage: with the plain nlohmann::json, the linker
// keeps one copy of each of the parser's inline functions for the whole program, and that is
// the -O0 one of whichever test file came first, so the trace was read unoptimised after all.
template <typename T, typename = void>
struct Serializer : nlohmann::adl_serializer<T> {};
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, std::allocator, Serializer>;

}  // namespace

JsonLines ReadJsonLines(const std::filesystem::path& file) {
  JsonLines lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    ++lines.count;
    lines.ends_whole = !in.eof();
    if (lines.first_bad == 0 && !Json::accept(line)) {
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
    const auto record = Json::parse(line);
    const auto& result = record.at("result");
    ops.push_back({record.at("t").get<double>(), record.at("op").get<std::string>(),
                   result.is_string() ? result.get<std::string>() : ""});
  }
  return ops;
}

}  // namespace kx::test
