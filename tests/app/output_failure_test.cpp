// Dumps and traces that cannot be written end the run with one line and a non-zero exit
// code, and no partial file is left behind on any way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ShellQuote;
using test::TempDir;

// Runs the demo through sh, so that a case can limit the size of the files it writes (with
// the signal of that limit ignored, a write past it fails as on a full disk).
test::ProcessResult RunLimited(const std::vector<std::string>& args, int file_limit_blocks,
                               const TempDir& dir) {
  std::string demo = "exec timeout -k 5 60 " + ShellQuote(KX_DEMO_BINARY);
  for (const std::string& arg : args) demo += " " + ShellQuote(arg);
  std::string script = "trap '' XFSZ; ";
  if (file_limit_blocks > 0) script += "ulimit -f " + std::to_string(file_limit_blocks) + "; ";
  script += demo;
  const std::string command =
      "sh -c " + ShellQuote(script) + " </dev/null >" + (dir / "out") + " 2>" + (dir / "err");
  const int status = std::system(command.c_str());
  test::ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(dir.path() / "out");
  result.err = ReadFile(dir.path() / "err");
  return result;
}

// Files whose names say they are unfinished.
std::vector<std::string> PartialFiles(const fs::path& dir) {
  std::vector<std::string> partial;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.' || name.find(".part") != std::string::npos) partial.push_back(name);
  }
  return partial;
}

struct OutputCase {
  std::string name;
  std::vector<std::string> args;  // "@" stands for the case's own folder
  int file_limit_blocks;          // 0: none
  std::string named;              // what the error line must mention
};

void PrintTo(const OutputCase& c, std::ostream* out) {
  *out << c.name;
}

class OutputFailure : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFailure, EndsTheRunWithOneLineAndNoPartialFile) {
  const TempDir dir("outfail");
  fs::create_directories(dir.path() / "d");
  std::vector<std::string> args = {"--frontend", "headless", "--clock", "10:00:00"};
  for (std::string arg : GetParam().args) {
    if (arg.rfind("@/", 0) == 0) arg = dir.path().string() + arg.substr(1);
    args.push_back(arg);
  }
  const auto result = RunLimited(args, GetParam().file_limit_blocks, dir);
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_EQ(PartialFiles(dir.path() / "d"), std::vector<std::string>{});
  for (const auto& entry : fs::directory_iterator(dir.path() / "d")) {
    // A dump's JSON never stands without its picture.
    if (entry.path().extension() == ".json") {
      auto png = entry.path();
      EXPECT_TRUE(fs::exists(png.replace_extension(".png"))) << entry.path();
    }
    // What is left of a trace ends with a whole line.
    if (entry.path().extension() == ".jsonl") {
      const std::string trace = ReadFile(entry.path());
      EXPECT_TRUE(trace.empty() || trace.back() == '\n') << trace.substr(trace.rfind('\n') + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFailure,
    ::testing::Values(
        OutputCase{"dump_into_a_folder_nobody_may_write",
                   {"--keys", "Space@3 Space@3", "--dump", "/proc/self"},
                   0,
                   "cannot write /proc/self/001.png"},
        OutputCase{"dump_onto_a_full_disk",
                   {"--keys", "Space@3 Space@3", "--dump", "@/d"},
                   24,
                   "cannot write"},
        // The first dump is written behind the run; the second's state, a graphics screen's
        // pixels, is larger than the disk has room for: the run stops after it.
        OutputCase{"later_dump_onto_a_full_disk",
                   {"--autoplay", "--dump", "@/d"},
                   100,
                   "002.json"},
        OutputCase{"trace_onto_dev_full",
                   {"--keys", "Space@3", "--trace", "/dev/full"},
                   0,
                   "'/dev/full': No space left on device"},
        OutputCase{"trace_onto_a_full_disk",
                   {"--keys", "Space@3 Space@3", "--trace", "@/d/trace.jsonl"},
                   200,
                   "trace.jsonl"},
        // Without keys the run would end with 3, the end of a script; the final dump fails.
        OutputCase{
            "final_dump_onto_a_full_disk", {"--keys", "", "--dump", "@/d"}, 24, "final.json"},
        OutputCase{"last_trace_lines_onto_dev_full",
                   {"--keys", "", "--trace", "/dev/full", "--trace-ops", "SetScreenMode"},
                   0,
                   "'/dev/full'"}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// A run killed while it writes dumps (or just after it wrote the last) leaves only whole files
// under their own names.
TEST(OutputFailure, KilledWhileDumpingLeavesNoPartialFile) {
  const TempDir dir("killed");
  const std::string folder = dir / "d";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(KX_DEMO_BINARY, KX_DEMO_BINARY, "--frontend", "headless", "--autoplay", "--clock",
            "10:00:00", "--dump", folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto files = [&] {
    std::error_code ec;
    auto it = fs::directory_iterator(folder, ec);
    return ec ? 0 : std::distance(it, fs::directory_iterator{});
  };
  while (files() < 12 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_GE(files(), 12);
  EXPECT_EQ(PartialFiles(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace kx
