/*
 * Gives a recording a temporary file to be written to and moves it to its final name on Commit.
 * Check and Same serve to test the names beforehand. A device is neither probed with a file,
 * renamed nor removed.
 */
#include "record/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "console/shown_text.h"
#include "record/file_sink.h"
#include "record/partial_name.h"

namespace kx {

namespace {

bool IsDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write '" + ShownText(path) + "': " + std::strerror(error);
}

// A file that does not exist yet is the name in its folder.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for a file that exists
  bool operator==(const FileIdentity&) const = default;
};

// Names of missing files are compared by folder and last part, so "a.gif" and "./a.gif" are the
// same before either exists. Existing files are compared by device and inode, which also matches
// links to one file.
FileIdentity IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return {info.st_dev, info.st_ino, ""};
  const std::filesystem::path name(path);
  const std::string folder = name.has_parent_path() ? name.parent_path().string() : ".";
  if (::stat(folder.c_str(), &info) != 0) return {0, 0, path};
  return {info.st_dev, info.st_ino, name.filename().string()};
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), direct_(IsDevice(path_)) {
  if (!direct_) ClearStalePartials(path_);
  write_path_ = direct_ ? path_ : PartialPath(path_, ::getpid());
}

OutputFile::~OutputFile() {
  if (!committed_ && !direct_) ::unlink(write_path_.c_str());
}

bool OutputFile::Check(const std::string& path, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  struct stat info {};
  // A missing file is no error here; info then keeps its zeros and passes for neither a folder nor
  // a device.
  if (::stat(path.c_str(), &info) != 0 && errno != ENOENT) {
    *error = CannotWrite(path, errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = "'" + ShownText(path) + "' is a folder";
    return false;
  }
  if (IsDevice(path)) {
    if (::access(path.c_str(), W_OK) == 0) return true;
    *error = CannotWrite(path, errno);
    return false;
  }
  const std::string probe = PartialPath(path, ::getpid());
  // Creating the partial file tests what the recording will need, the right to make files in that
  // folder, and leaves an existing recording untouched.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    *error = CannotWrite(path, errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool OutputFile::Same(const std::string& a, const std::string& b) {
  return IdentityOf(a) == IdentityOf(b);
}

void OutputFile::Commit() {
  if (committed_ || direct_) return;
  // The rename replaces an older file of that name in one step. If it fails, committed_ stays
  // false and the destructor removes the partial file.
  if (std::rename(write_path_.c_str(), path_.c_str()) != 0) ThrowWriteError(path_, errno);
  committed_ = true;
}

}  // namespace kx
