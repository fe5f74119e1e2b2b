// A recording's file: written under a temporary name beside the final one and renamed when
// complete, so the final name never holds half a file. A device or pipe given as the name is
// written directly.
#pragma once

#include <string>

namespace kx {

class OutputFile {
 public:
  // Clears what killed runs left under this name's temporary names first.
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Tells whether the file can be written, without leaving anything behind; the reason
  // shows the name escaped.
  static bool Check(const std::string& path, std::string* error);
  // Whether two names that passed Check are one file, existing or still to be made.
  static bool Same(const std::string& a, const std::string& b);

  const std::string& path() const { return path_; }
  // Where to write.
  const std::string& write_path() const { return write_path_; }
  // Written in place, with no temporary file: a device or a pipe.
  bool direct() const { return direct_; }
  // Renames the written file to its final name. Throws RecordError on failure.
  void Commit();

 private:
  std::string path_;
  std::string write_path_;
  bool direct_ = false;
  bool committed_ = false;
};

}  // namespace kx
