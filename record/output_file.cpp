#include "record/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "record/writer.h"

namespace kx {

namespace {

bool IsDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string TemporaryName(const std::string& path) {
  const std::filesystem::path final_path(path);
  const std::string name =
      "." + final_path.filename().string() + ".partial-" + std::to_string(::getpid());
  return (final_path.parent_path() / name).string();
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), direct_(IsDevice(path_)) {
  write_path_ = direct_ ? path_ : TemporaryName(path_);
}

OutputFile::~OutputFile() {
  if (!committed_ && !direct_) ::unlink(write_path_.c_str());
}

bool OutputFile::Check(const std::string& path, std::string* error) {
  if (std::filesystem::is_directory(path)) {
    *error = "'" + path + "' is a folder";
    return false;
  }
  if (IsDevice(path)) {
    if (::access(path.c_str(), W_OK) == 0) return true;
    *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  const std::string probe = TemporaryName(path);
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    *error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

void OutputFile::Commit() {
  if (committed_ || direct_) return;
  if (std::rename(write_path_.c_str(), path_.c_str()) != 0) {
    throw RecordError("cannot write '" + path_ + "': " + std::strerror(errno));
  }
  committed_ = true;
}

}  // namespace kx
