// Reading PSF font files, plain or gzip-compressed as the console font package ships them.
// The system's gzip (an essential package on Debian) unpacks them, so the console, and with
// it the routines, needs no decompression library.
#include "console/font_file.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace kx {

namespace {

constexpr std::size_t kMaxFileBytes = 8u << 20;  // far above any console font
constexpr uint8_t kGzipMagic[] = {0x1F, 0x8B};

std::string Reason(int error) { return std::generic_category().message(error); }

// A descriptor above the standard three, so that handing it to gzip as its standard input
// or output cannot collide with one of them; closed at the end of its scope and on exec.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {
    if (fd_ >= 0 && fd_ <= STDERR_FILENO) {
      const int moved = ::fcntl(fd_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
      ::close(fd_);
      fd_ = moved;
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Everything `fd` holds, up to the size limit; throws when it holds more or cannot be read.
std::vector<uint8_t> ReadAll(int fd, const std::string& path) {
  std::vector<uint8_t> data;
  uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FontFileError("cannot read font file " + path + ": " + Reason(errno));
    if (got == 0) return data;
    data.insert(data.end(), chunk, chunk + got);
    if (data.size() > kMaxFileBytes) throw FontFileError(path + ": too large for a font");
  }
}

// gzip -dc with the open file as its standard input; its own messages are not shown, the
// damage is told in one line.
std::vector<uint8_t> Unpack(const Descriptor& file, const std::string& path) {
  if (::lseek(file.get(), 0, SEEK_SET) != 0) {
    throw FontFileError("cannot read font file " + path + ": " + Reason(errno));
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw FontFileError("cannot unpack " + path + ": " + Reason(errno));
  }
  Descriptor from_gzip(ends[0]);
  Descriptor to_us(ends[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, file.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, to_us.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "gzip";
  char decompress[] = "-dc";
  char* argv[] = {name, decompress, nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw FontFileError("cannot unpack " + path + ": gzip cannot be run: " + Reason(spawned));
  }
  to_us.Close();
  std::vector<uint8_t> data;
  std::string failure;
  try {
    data = ReadAll(from_gzip.get(), path);
  } catch (const FontFileError& error) {
    failure = error.what();
  }
  from_gzip.Close();  // a gzip with more to say gets a broken pipe and ends
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!failure.empty()) throw FontFileError(failure);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw FontFileError(path + ": damaged compressed data");
  }
  return data;
}

std::vector<uint8_t> ReadMaybeCompressed(const std::string& path) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw FontFileError("cannot open font file " + path + ": " + Reason(errno));
  std::vector<uint8_t> data = ReadAll(file.get(), path);
  const bool compressed = data.size() >= 2 && data[0] == kGzipMagic[0] && data[1] == kGzipMagic[1];
  return compressed ? Unpack(file, path) : data;
}

}  // namespace

Font LoadPsfFont(const std::string& path) {
  return ParsePsfFont(ReadMaybeCompressed(path), path);
}

}  // namespace kx
