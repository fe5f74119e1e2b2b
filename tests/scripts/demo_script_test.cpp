#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ShellQuote;
using test::TempDir;

std::set<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The packages after "Would install:" in a dry run's output.
std::set<std::string> WouldInstall(const std::string& out) {
  const std::string mark = "Would install:";
  const auto at = out.find(mark);
  if (at == std::string::npos) return {};
  const auto end = out.find('\n', at);
  return Words(out.substr(at + mark.size(), end - at - mark.size()));
}

// A clean clone on a machine that claims to have no packages at all: the dry run lists all
// that the demonstration asks for, and the build must manage without the tests' packages.
TEST(DemoScript, CleanCloneAsksForNoTestPackageAndBuildsNoTests) {
  const TempDir dir("demo-script");
  const std::string clone = dir / "clone";
  const std::string fake_bin = dir / "bin";
  ASSERT_EQ(Shell("git clone -q " + ShellQuote(KX_SOURCE_DIR) + " " + ShellQuote(clone)), 0);
  fs::create_directories(fake_bin);
  ASSERT_EQ(Shell("printf '#!/bin/sh\\nexit 1\\n' >" + ShellQuote(fake_bin + "/dpkg-query") +
                  " && chmod +x " + ShellQuote(fake_bin + "/dpkg-query")),
            0);

  const std::string test_list = dir / "test-packages";
  ASSERT_EQ(Shell("cd " + ShellQuote(clone) +
                  " && bash -c 'source scripts/packages.sh && echo \"${KX_TEST_PACKAGES[@]}\"' >" +
                  ShellQuote(test_list)),
            0);
  const std::set<std::string> test_packages = Words(ReadFile(test_list));
  ASSERT_TRUE(test_packages.count("libgtest-dev")) << ReadFile(test_list);

  const std::string out = dir / "out";
  const int code = Shell("cd " + ShellQuote(clone) + " && PATH=" + ShellQuote(fake_bin) +
                         ":\"$PATH\" KX_PACKAGES_DRY_RUN=1 CMAKE_BUILD_PARALLEL_LEVEL=2 " +
                         "timeout -k 5 1200 bash scripts/demo --frontend headless --autoplay " +
                         "</dev/null >" + ShellQuote(out) + " 2>&1");
  const std::string output = ReadFile(out);
  ASSERT_EQ(code, 0) << output;

  const std::set<std::string> asked = WouldInstall(output);
  EXPECT_TRUE(asked.count("libsdl2-dev")) << output;
  for (const std::string& package : test_packages) {
    EXPECT_FALSE(asked.count(package)) << package << " in: " << output;
  }
  const std::string cache = ReadFile(fs::path(clone) / "build" / "CMakeCache.txt");
  EXPECT_NE(cache.find("KX_TESTS:BOOL=OFF"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(clone) / "build" / "tests"));
}

}  // namespace
}  // namespace kx
