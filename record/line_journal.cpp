/*
 * Appends lines to a file opened for both writing and reading, and copies them into a FileSink at
 * the end. size_ counts the bytes appended and tells CopyTo where to stop.
 */
#include "record/line_journal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kx {

LineJournal::LineJournal(const std::string& path, const std::string& shown_name)
    : path_(path), name_(shown_name) {
  errno = 0;
  file_ = path.empty() ? std::tmpfile() : std::fopen(path.c_str(), "w+b");
  if (file_ == nullptr) ThrowWriteError(name_, errno);
  // Unbuffered: every Append is one write of the whole line.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineJournal::~LineJournal() {
  std::fclose(file_);
}

void LineJournal::Append(std::string_view line) {
  if (line.empty()) return;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) ThrowWriteError(name_, errno);
  size_ += static_cast<int64_t>(line.size());
}

void LineJournal::Unname() {
  if (path_.empty()) return;
  // Only the name goes; the open file_ keeps the contents readable until it is closed.
  if (::unlink(path_.c_str()) != 0) ThrowWriteError(name_, errno);
  path_.clear();
}

void LineJournal::CopyTo(FileSink& out, int64_t offset) {
  errno = 0;
  // The seek is needed even for offset 0: a stream must be repositioned between writing and
  // reading.
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) ThrowWriteError(name_, errno);
  std::vector<char> chunk(1 << 16);
  for (int64_t left = size_ - offset; left > 0;) {
    // For 100000 bytes the chunks are 65536 and then 34464.
    const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(left, 1 << 16));
    if (std::fread(chunk.data(), 1, want, file_) != want) ThrowWriteError(name_, errno);
    out.Write(chunk.data(), want);
    left -= static_cast<int64_t>(want);
  }
}

}  // namespace kx
