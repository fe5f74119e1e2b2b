// --trace: one JSON line per console operation.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx {

class TraceWriter : public Tracer {
 public:
  // Returns an open writer, or nullptr with a reason.
  static std::unique_ptr<TraceWriter> Open(const std::string& path,
                                           const std::vector<std::string>& ops, std::string* error);
  ~TraceWriter() override;
  // Writes what is left and closes the file. Returns false with the reason when those last
  // lines could not be written (a failure met earlier has ended the run already).
  bool Close(std::string* error);
  bool Wants(std::string_view op) const override { return ops_.empty() || ops_.count(op) > 0; }
  void Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
              const TraceValue& result) override;

 private:
  TraceWriter(std::FILE* file, const std::string& path, const std::vector<std::string>& ops);
  [[noreturn]] void Failed();
  int CloseFile();
  std::FILE* file_;
  // The stream's buffer: the C library takes a size only together with a buffer of ours.
  std::unique_ptr<char[]> buffer_;
  std::string path_;
  bool failed_ = false;
  std::set<std::string, std::less<>> ops_;
  std::string line_;
};

}  // namespace kx
