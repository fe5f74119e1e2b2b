// A file written in order, whose every failure (a full disk, a lost device) becomes a
// RecordError naming the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kx {

// Throws the RecordError of a file that could not be written: its name (escaped) and why,
// from the error number (0 when there is none to tell).
[[noreturn]] void ThrowWriteError(const std::string& name, int error);

class FileSink {
 public:
  // shown_name is the name the user gave, for messages.
  FileSink(const std::string& path, const std::string& shown_name);
  ~FileSink();
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(std::string_view bytes);
  void Write(const void* data, std::size_t size);
  // Rewrites bytes at an offset already written (sizes in headers), then returns to the end.
  void Patch(int64_t offset, std::string_view bytes);
  // Flushes and closes; throws when anything was not written.
  void Close();
  int64_t size() const { return size_; }

 private:
  [[noreturn]] void Fail();

  std::FILE* file_ = nullptr;
  std::string name_;
  int64_t size_ = 0;
};

}  // namespace kx
