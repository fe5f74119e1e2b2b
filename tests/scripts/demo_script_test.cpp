// The set-up scripts as a new user meets them: what they would install, what they build and
// what a plain configure does on a machine with only the build's packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A bash array of scripts/packages.sh, as the scripts see it.
std::set<std::string> PackageList(const std::string& name) {
  const TempDir dir("package-list");
  const std::string out = dir / "list";
  const int code = Shell("cd " + ShellQuote(KX_SOURCE_DIR) +
                         " && bash -c 'source scripts/packages.sh && echo \"${" + name +
                         "[@]}\"' >" + ShellQuote(out));
  EXPECT_EQ(code, 0);
  return Words(ReadFile(out));
}

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A checkout holding the scripts alone, and a folder of stand-in commands put first on the
// PATH: dpkg-query answers that no package is installed, or that every one is.
class ScriptsFixture : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(checkout_);
    fs::create_directories(bin_);
    fs::copy(fs::path(KX_SOURCE_DIR) / "scripts", checkout_ / "scripts");
  }

  void InstalledPackages(bool all) {
    WriteScript(bin_ / "dpkg-query", all ? "echo 'install ok installed'\n" : "exit 1\n");
  }

  // Runs a script of the checkout; its output, standard error included, goes to `out_`.
  int Run(const std::string& script, const std::string& env = "") {
    return Shell("cd " + ShellQuote(checkout_) + " && PATH=" + ShellQuote(bin_.string()) +
                 ":\"$PATH\" " + env + " timeout -k 5 60 bash scripts/" + script +
                 " </dev/null >" + ShellQuote(out_) + " 2>&1");
  }
  std::string Output() const { return ReadFile(out_); }

  const TempDir dir_{"scripts"};
  const fs::path checkout_ = dir_ / "checkout";
  const fs::path bin_ = dir_ / "bin";
  const fs::path out_ = dir_ / "out";
};

// On a machine with nothing installed, the dry run of each script lists what that script
// would install, and stops there: nothing is configured or built.
TEST_F(ScriptsFixture, DryRunListsWhatEachScriptNeedsAndStops) {
  InstalledPackages(false);
  const std::set<std::string> build = PackageList("KX_BUILD_PACKAGES");
  const std::set<std::string> tests = PackageList("KX_TEST_PACKAGES");
  const std::set<std::string> web_tests = PackageList("KX_WEB_TEST_PACKAGES");
  ASSERT_TRUE(build.count("libsdl2-dev"));
  // The README's packaging step after scripts/demo needs these two.
  EXPECT_TRUE(build.count("file"));
  EXPECT_TRUE(build.count("dpkg-dev"));
  ASSERT_TRUE(tests.count("libgtest-dev"));
  ASSERT_TRUE(web_tests.count("chromium"));
  // The sound benchmark's own server is no part of building or running the programs.
  const std::set<std::string> bench = PackageList("KX_BENCH_PACKAGES");
  ASSERT_TRUE(bench.count("pulseaudio"));
  for (const std::string& package : bench) EXPECT_FALSE(build.count(package)) << package;

  ASSERT_EQ(Run("demo --frontend headless --autoplay", "KX_PACKAGES_DRY_RUN=1"), 0) << Output();
  const std::string demo = Output();
  EXPECT_EQ(WouldInstall(demo), build) << demo;
  EXPECT_EQ(demo.find("Would install:"), 0u) << "nothing before the list: " << demo;
  EXPECT_EQ(std::count(demo.begin(), demo.end(), '\n'), 1) << demo;

  ASSERT_EQ(Run("test", "KX_PACKAGES_DRY_RUN=1"), 0) << Output();
  const std::set<std::string> asked = WouldInstall(Output());
  for (const auto& list : {build, tests, web_tests}) {
    for (const std::string& package : list) EXPECT_TRUE(asked.count(package)) << package;
  }
  ASSERT_EQ(Run("test", "KX_PACKAGES_DRY_RUN=1 KX_WEB_TESTS=0"), 0) << Output();
  EXPECT_FALSE(WouldInstall(Output()).count("chromium")) << Output();

  // Serving the page needs neither the browser nor npm.
  ASSERT_EQ(Run("web --serve 8080", "KX_PACKAGES_DRY_RUN=1"), 0) << Output();
  EXPECT_TRUE(WouldInstall(Output()).count("emscripten")) << Output();
  EXPECT_FALSE(WouldInstall(Output()).count("chromium")) << Output();
  EXPECT_FALSE(WouldInstall(Output()).count("npm")) << Output();

  EXPECT_FALSE(fs::exists(checkout_ / "build"));
  EXPECT_FALSE(fs::exists(checkout_ / "build-web"));
}

TEST_F(ScriptsFixture, DryRunWithEverythingThereSaysSo) {
  InstalledPackages(true);
  ASSERT_EQ(Run("demo", "KX_PACKAGES_DRY_RUN=1"), 0) << Output();
  EXPECT_EQ(Output().rfind("Nothing to install", 0), 0u) << Output();
  EXPECT_FALSE(fs::exists(checkout_ / "build"));
}

// scripts/demo configures without the tests, builds both programs and hands its arguments
// to the demonstration. The stand-in cmake notes what it is asked and makes a program that
// tells its own arguments.
TEST_F(ScriptsFixture, DemoScriptBuildsBothProgramsWithoutTheTests) {
  InstalledPackages(true);
  const fs::path calls = dir_ / "cmake-calls";
  WriteScript(bin_ / "cmake", "echo \"$*\" >>" + ShellQuote(calls) +
                                  "\n"
                                  "mkdir -p build\n"
                                  "printf '#!/bin/sh\\necho demo \"$*\"\\n' >build/kelvorantix-demo\n"
                                  "chmod +x build/kelvorantix-demo\n");
  ASSERT_EQ(Run("demo --frontend headless --autoplay"), 0) << Output();
  EXPECT_EQ(Output(), "demo --frontend headless --autoplay\n");
  std::istringstream lines(ReadFile(calls));
  std::string configure, build;
  std::getline(lines, configure);
  std::getline(lines, build);
  EXPECT_NE(configure.find("-S . -B build"), std::string::npos) << configure;
  EXPECT_NE(configure.find("-DKX_TESTS=OFF"), std::string::npos) << configure;
  EXPECT_EQ(build, "--build build --target kelvorantix-demo kelvorantix-fx");
}

// The README's install step, `cmake -S . -B build -G Ninja`, on a machine with the build's
// packages but not GoogleTest: it configures, with the tests left out and a word why.
TEST(PlainConfigure, WithoutGoogleTestLeavesTheTestsOut) {
  const TempDir dir("plain-configure");
  const std::string log = dir / "log";
  ASSERT_EQ(Shell("timeout -k 5 120 cmake -S " + ShellQuote(KX_SOURCE_DIR) + " -B " +
                  ShellQuote(dir / "build") +
                  " -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >" + ShellQuote(log) + " 2>&1"),
            0)
      << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("GoogleTest not found: the tests are left out"), std::string::npos)
      << ReadFile(log);
  EXPECT_NE(ReadFile(dir / "build/CMakeCache.txt").find("KX_TESTS:BOOL=OFF"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "build/tests"));
}

}  // namespace
}  // namespace kx
