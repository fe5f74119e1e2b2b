// Runs real programs (the demo, the examples) as processes, bounded by a timeout.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kx::test {

struct ProcessResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char ch : text) {
    if (ch == '\'') {
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for one test, removed when the test ends.
class TempDir {
 public:
  // Each folder is new, also within one test program: a process that an earlier test
  // started may still be writing its last files as it ends.
  explicit TempDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("kx-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Never throws: a process of the test's may still be writing its last file here.
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline std::atomic<int> count_ = 0;
  std::filesystem::path path_;
};

// Runs a program with the arguments; standard input is empty, the run is killed after
// `seconds`.
inline ProcessResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                                int seconds = 120) {
  const TempDir dir("run");
  std::string command = "timeout -k 5 " + std::to_string(seconds) + " " + ShellQuote(binary);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " </dev/null >" + (dir / "out") + " 2>" + (dir / "err");
  const int status = std::system(command.c_str());
  ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(dir.path() / "out");
  result.err = ReadFile(dir.path() / "err");
  return result;
}

#ifdef KX_DEMO_BINARY
inline ProcessResult RunDemo(const std::vector<std::string>& args, int seconds = 120) {
  return RunProgram(KX_DEMO_BINARY, args, seconds);
}
#endif

}  // namespace kx::test
