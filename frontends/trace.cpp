/*
 * Writes console calls to a file as JSON, one object per line. Open creates a writer only once the
 * file is open, so Record and the destructor can rely on a valid handle. Record drops operations
 * outside the chosen set and passes arguments and result through ToJson. Lines gather in a large
 * buffer, so they can reach the file well after the call.
 */
#include "frontends/trace.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace kx {

namespace {

nlohmann::ordered_json ToJson(const TraceValue& value) {
  switch (value.kind) {
    case TraceValue::Kind::kInt:
      return value.i;
    case TraceValue::Kind::kReal:
      return value.r;
    case TraceValue::Kind::kText: {
      // Texts hold character codes 0 to 255; each code becomes the code point of that number.
      std::string utf8;
      for (const char ch : value.s) {
        const auto code = static_cast<uint8_t>(ch);
        if (code < 0x80) {
          utf8 += static_cast<char>(code);
        } else {
          // Codes from 128 up take two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
          utf8 += static_cast<char>(0xC0 | (code >> 6));
          utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
      }
      return utf8;
    }
    case TraceValue::Kind::kNone:
      break;
  }
  // A value of kind kNone is written as JSON null.
  return nullptr;
}

}  // namespace

std::unique_ptr<TraceWriter> TraceWriter::Open(const std::string& path,
                                               const std::vector<std::string>& ops,
                                               std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    if (error) *error = "cannot write trace file '" + path + "'";
    return nullptr;
  }
  return std::unique_ptr<TraceWriter>(new TraceWriter(file, ops));
}

TraceWriter::TraceWriter(std::FILE* file, const std::vector<std::string>& ops)
    : file_(file), ops_(ops.begin(), ops.end()) {
  static constexpr std::size_t kBuffer = 1 << 20;
  // setvbuf must come before any other operation on the stream. With a null buffer the C library
  // provides the memory itself.
  std::setvbuf(file_, nullptr, _IOFBF, kBuffer);
}

TraceWriter::~TraceWriter() {
  std::fclose(file_);
}

void TraceWriter::Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
                         const TraceValue& result) {
  // An empty set means every operation is recorded.
  if (!ops_.empty() && ops_.find(op) == ops_.end()) return;
  nlohmann::ordered_json line;
  line["t"] = seconds;
  line["op"] = std::string(op);
  // Set explicitly so that a call without arguments shows [] and not null.
  line["args"] = nlohmann::json::array();
  for (const TraceValue& arg : args) line["args"].push_back(ToJson(arg));
  line["result"] = ToJson(result);
  const std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  // A key that arrives is the moment someone watching the trace waits for.
  if (op == "PollKey" && result.kind == TraceValue::Kind::kText && !result.s.empty()) {
    std::fflush(file_);
  }
}

}  // namespace kx
