/*
 * Builds the partial name for a path and process, and finds such names again to delete those whose
 * process has ended. Both go through Stem, so a name is cut and hashed alike when it is made and
 * when it is looked for.
 */
#include "record/partial_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace kx {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kMark = ".partial-";
// Room for any process number the kernel hands out.
constexpr std::size_t kPidDigits = 10;

uint64_t NameHash(std::string_view name) {
  uint64_t hash = 1469598103934665603ull;
  for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  return hash;
}

// The part before ".partial-PID".
std::string Stem(const std::string& name) {
  // This leaves 255 - 1 - 9 - 10 = 235 bytes for the name itself.
  constexpr std::size_t kRoom = kNameMax - 1 - kMark.size() - kPidDigits;
  if (name.size() <= kRoom) return "." + name;
  char hash[24];
  std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(NameHash(name)));
  // Of the 235 bytes, "~" and 16 hash digits take 17, so at most 218 bytes of the name are kept.
  std::size_t keep = kRoom - (sizeof "~" - 1) - 16;
  // Cut between characters, not inside one.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + hash;
}

std::filesystem::path Folder(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The process a partial file's name gives, or 0 when the rest of the name is not a number.
pid_t PidOf(std::string_view digits) {
  // Ten digits cannot overflow the 64-bit sum; 9999999999 is read in full and then refused as
  // above INT32_MAX.
  if (digits.empty() || digits.size() > kPidDigits || digits[0] == '0') return 0;
  int64_t pid = 0;
  for (const char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    pid = pid * 10 + (ch - '0');
  }
  return pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

bool Gone(pid_t pid) {
  // Signal 0 only asks whether the process exists. An error other than ESRCH, such as a lack of
  // permission, counts as still running.
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string PartialPath(const std::string& path, pid_t pid) {
  const std::filesystem::path final_path(path);
  const std::string name =
      Stem(final_path.filename().string()) + std::string(kMark) + std::to_string(pid);
  // The partial file stays in the final file's folder, so that a rename can put it in place.
  return (final_path.parent_path() / name).string();
}

void ClearStalePartials(const std::string& path) {
  const std::filesystem::path final_path(path);
  const std::string prefix = Stem(final_path.filename().string()) + std::string(kMark);
  DIR* folder = ::opendir(Folder(final_path).c_str());
  if (folder == nullptr) return;
  const int fd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const pid_t pid = PidOf(name.substr(prefix.size()));
    struct stat info {};
    if (pid <= 0 || !Gone(pid)) continue;
    // Looks at the entry itself, not at what a symbolic link points to, so a link is never taken
    // for a regular file.
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    ::unlinkat(fd, entry->d_name, 0);
  }
  ::closedir(folder);
}

}  // namespace kx
