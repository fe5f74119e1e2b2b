// Runs the real kelvorantix-fx binary as a process with a given standard input, bounded by a
// timeout.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace kx::test {

inline ProcessResult RunFx(const std::vector<std::string>& args, const std::string& input = "",
                           int seconds = 60) {
  const TempDir dir("fx-run");
  {
    std::ofstream in(dir / "in", std::ios::binary);
    in << input;
  }
  std::string command = "timeout -k 5 " + std::to_string(seconds) + " " + ShellQuote(KX_FX_BINARY);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " <" + (dir / "in") + " >" + (dir / "out") + " 2>" + (dir / "err");
  const int status = std::system(command.c_str());
  ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(dir.path() / "out");
  result.err = ReadFile(dir.path() / "err");
  return result;
}

}  // namespace kx::test
