/*
 * Puts the bytes in an unnamed file in the target's own directory and links it to its path once
 * all are written. Where the open shows that unnamed files are not supported, a partial file and a
 * rename do the job. The helpers leave their reason in errno, so callers copy it before cleanup
 * can overwrite it, and Fail words the message.
 */
#include "app/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "console/shown_text.h"

namespace kx {

namespace {

bool Fail(const std::string& path, int error_number, std::string* error) {
  if (error) *error = "cannot write " + ShownText(path) + ": " + std::strerror(error_number);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of nothing sets no errno, so callers get a reason here.
      if (n == 0) errno = EIO;
      return false;
    }
    // A write may be short: if 4 of 10 bytes went out, the next turn writes the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Gives the unnamed file its name, replacing what had that name. The file is reached through
// /proc; without it, by its descriptor (which needs more privilege).
bool Link(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const auto link = [&] {
    // Without AT_SYMLINK_FOLLOW the link would be to the /proc entry itself, not the file.
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0);
  };
  if (link()) return true;
  // linkat never replaces a name, so the old one is removed before a single retry.
  if (errno != EEXIST || ::unlink(path.c_str()) != 0) return false;
  return link();
}

bool WriteThroughPartialFile(const std::string& path, std::string_view bytes, std::string* error) {
  const std::filesystem::path target(path);
  // "out/a.png" goes through "out/.a.png.part"; sharing the directory lets rename work within one
  // file system.
  const std::string partial =
      (target.parent_path() / ("." + target.filename().string() + ".part")).string();
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, errno, error);
  const bool written = WriteAll(fd, bytes);
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  const int close_errno = errno;
  if (written && closed && std::rename(partial.c_str(), path.c_str()) == 0) return true;
  const int reason = !written ? write_errno : !closed ? close_errno : errno;
  ::unlink(partial.c_str());
  return Fail(path, reason, error);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    // EISDIR comes from kernels that don't know O_TMPFILE and see a directory opened for writing.
    if (errno == EOPNOTSUPP || errno == EISDIR) return WriteThroughPartialFile(path, bytes, error);
    return Fail(path, errno, error);
  }
  if (!WriteAll(fd, bytes) || !Link(fd, path)) {
    const int reason = errno;
    ::close(fd);
    return Fail(path, reason, error);
  }
  if (::close(fd) != 0) {
    const int reason = errno;
    ::unlink(path.c_str());
    return Fail(path, reason, error);
  }
  return true;
}

}  // namespace kx
