// A file another process is writing line by line, read on from the last look.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

namespace kx::test {

// Each look passes on the lines ended since the look before, so that a wait on a trace that
// grows by megabytes reads each of its lines once. A line still being written is passed on
// at the first look after its end.
class AppendedLines {
 public:
  explicit AppendedLines(std::filesystem::path file) : file_(std::move(file)) {}

  // Calls each with every line (without its newline) ended since the last call; a file not
  // there yet has none.
  void ReadOn(const std::function<void(std::string_view)>& each);

 private:
  std::filesystem::path file_;
  std::uintmax_t read_ = 0;  // up to the end of the last whole line
};

}  // namespace kx::test
