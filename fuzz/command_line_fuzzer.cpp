// The command line as a whole: NUL bytes separate the arguments. Every line is a run's
// options or a refusal with exit code 2 (0 for --help and --version); nothing is run.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"kelvorantix-demo"};
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int exit_code = -1;
  const auto options = kx::ParseCommandLine(static_cast<int>(args.size()), argv.data(), &exit_code);
  if (!options && exit_code != 0 && exit_code != 2) std::abort();
  return 0;
}
