// Lines kept on disk as they come rather than in memory, for a file whose head can only be
// written at its end. Each line goes to the disk whole, in one write, so a run killed midway
// leaves every line before it. They are read back once, at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "record/file_sink.h"

namespace kx {

class LineJournal {
 public:
  // Kept in the file at path, or, with an empty path, in an unnamed file that goes when the
  // journal does. shown_name is the name the user gave, for messages.
  LineJournal(const std::string& path, const std::string& shown_name);
  ~LineJournal();
  LineJournal(const LineJournal&) = delete;
  LineJournal& operator=(const LineJournal&) = delete;

  void Append(std::string_view line);
  int64_t size() const { return size_; }
  // Takes the name away from the journal, which stays readable, so that the file made from
  // it can have that name.
  void Unname();
  // Appends the journal's bytes from offset on to out.
  void CopyTo(FileSink& out, int64_t offset);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string name_;
  int64_t size_ = 0;
};

}  // namespace kx
