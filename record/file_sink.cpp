/*
 * Writes bytes to a file through stdio and turns failures into a RecordError with the shown name
 * and the system's reason. Write appends, Patch goes back to overwrite, and Close must come last,
 * as it gives up the handle.
 */
#include "record/file_sink.h"

#include <cerrno>
#include <cstring>

#include "console/shown_text.h"
#include "record/writer.h"

namespace kx {

void ThrowWriteError(const std::string& name, int error) {
  throw RecordError("cannot write '" + ShownText(name) +
                    "': " + (error != 0 ? std::strerror(error) : "write failed"));
}

FileSink::FileSink(const std::string& path, const std::string& shown_name) : name_(shown_name) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) Fail();
}

FileSink::~FileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Fail() {
  ThrowWriteError(name_, errno);
}

void FileSink::Write(const void* data, std::size_t size) {
  if (size == 0) return;
  // Cleared so that an old errno is not reported; if it stays 0 the message is "write failed".
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) Fail();
  size_ += static_cast<int64_t>(size);
}

void FileSink::Write(std::string_view bytes) {
  Write(bytes.data(), bytes.size());
}

void FileSink::Patch(int64_t offset, std::string_view bytes) {
  errno = 0;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) Fail();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
  // Back to the end, so the next Write appends.
  if (std::fseek(file_, 0, SEEK_END) != 0) Fail();
}

void FileSink::Close() {
  errno = 0;
  std::FILE* file = file_;
  // Forgotten before closing, so the destructor does not close it again if Fail throws.
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) Fail();
}

}  // namespace kx
