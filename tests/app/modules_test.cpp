// The programs load the heavy libraries only with the module of a run that uses them, and a
// module that cannot be loaded ends the run at once with one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kelvorantix/version.h"
#include "support/loaded.h"
#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The programs' modules, and the libraries only a module brings.
const std::vector<std::string> kModules = {"png.so", "sound.so", "picture.so", "video.so",
                                           "window.so"};
const std::vector<std::string> kHeavyLibraries = {"libSDL2",  "libavcodec", "libavformat",
                                                  "libchafa", "libglib",    "libpng",
                                                  "libX11"};

// Runs `binary` in `dir` with the variables `env` ("NAME=VALUE ..."); DIR in an argument stands
// for the folder. What it says goes to a folder of its own, so that `dir` holds only what the
// run made.
test::ProcessResult RunIn(const TempDir& dir, const std::string& env, const std::string& binary,
                          const std::vector<std::string>& args) {
  const TempDir said("said");
  std::string command = "cd " + test::ShellQuote(dir.path()) + " && env " + env +
                        " ASAN_OPTIONS=detect_leaks=0 timeout -k 5 120 " +
                        test::ShellQuote(binary);
  for (std::string arg : args) {
    if (arg.starts_with("DIR")) arg = dir.path().string() + arg.substr(3);
    command += " " + test::ShellQuote(arg);
  }
  command += " </dev/null >" + (said / "out") + " 2>" + (said / "err");
  const int status = std::system(command.c_str());
  test::ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = test::ReadFile(said.path() / "out");
  result.err = test::ReadFile(said.path() / "err");
  return result;
}

struct LoadCase {
  std::string name;
  std::string binary;
  std::vector<std::string> args;
  std::vector<std::string> modules;  // those the run loads, and nothing else
  std::string library;               // one the modules bring, loaded with them
};

// Cases are listed by name, so that their names stay the same from run to run.
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class Loading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loading, TakesOnlyTheModulesTheRunUses) {
  const LoadCase& c = GetParam();
  const TempDir dir("loading");
  const TempDir told("told");
  const auto result = RunIn(dir, test::LoadTellingWords(told.path()), c.binary, c.args);
  const std::set<std::string> loaded = test::LoadedFiles(told.path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_TRUE(test::HasLibrary(loaded, "libc.so")) << "the loading was not told";
  for (const std::string& module : kModules) {
    const bool wanted = std::find(c.modules.begin(), c.modules.end(), module) != c.modules.end();
    EXPECT_EQ(loaded.contains(module), wanted) << module;
  }
  if (c.modules.empty()) {
    for (const std::string& library : kHeavyLibraries) {
      EXPECT_FALSE(test::HasLibrary(loaded, library)) << library;
    }
  } else {
    EXPECT_TRUE(test::HasLibrary(loaded, c.library)) << c.library;
  }
}

const std::vector<std::string> kScene = {"--frontend", "headless", "--scene", "19",
                                         "--keys",     "Space@1",  "--clock", "10:00:00"};

std::vector<std::string> Scene(std::vector<std::string> more) {
  std::vector<std::string> args = kScene;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Loading,
    ::testing::Values(
        LoadCase{"DemoHelp", KX_DEMO_BINARY, {"--help"}, {}, ""},
        LoadCase{"DemoVersion", KX_DEMO_BINARY, {"--version"}, {}, ""},
        LoadCase{"FxList", KX_FX_BINARY, {"--list"}, {}, ""},
        LoadCase{"HeadlessAutoplay",
                 KX_DEMO_BINARY,
                 {"--frontend", "headless", "--autoplay", "--clock", "10:00:00"},
                 {},
                 ""},
        LoadCase{"GifIsTheProgramsOwn", KX_DEMO_BINARY, Scene({"--record", "DIR/a.gif"}), {}, ""},
        LoadCase{"WavAndCastOfText",
                 KX_FX_BINARY,
                 {"--frontend", "headless", "--record", "DIR/a.wav", "--record", "DIR/a.cast",
                  "center", "Hello"},
                 {},
                 ""},
        LoadCase{"FxHeadless", KX_FX_BINARY, {"--frontend", "headless", "box", "Hello"}, {}, ""},
        LoadCase{"Mp4TakesTheVideoModule",
                 KX_DEMO_BINARY,
                 Scene({"--record", "DIR/a.mp4"}),
                 {"video.so"},
                 "libavcodec"},
        LoadCase{"DumpsTakeThePngModule",
                 KX_DEMO_BINARY,
                 Scene({"--dump", "DIR/dumps"}),
                 {"png.so"},
                 "libpng"},
        LoadCase{"FxDumpTakesThePngModule",
                 KX_FX_BINARY,
                 {"--frontend", "headless", "--dump", "DIR", "center", "Hello"},
                 {"png.so"},
                 "libpng"}),
    [](const auto& info) { return info.param.name; });

struct MissingCase {
  std::string name;
  std::string binary;
  std::vector<std::string> args;
  std::string module;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

class MissingModule : public ::testing::TestWithParam<MissingCase> {};

// A copy of the program beside an empty module folder, which it takes for its own. Any display
// named will do: the window's module is looked for before the display.
TEST_P(MissingModule, EndsTheProgramWithItsOneLineAndCode2) {
  const MissingCase& c = GetParam();
  const TempDir bin("bin");
  const fs::path program = bin.path() / fs::path(c.binary).filename();
  fs::copy_file(c.binary, program);
  fs::create_directory(bin.path() / "kelvorantix-modules");
  const TempDir dir("missing");
  const auto result = RunIn(dir, "DISPLAY=:98", program.string(), c.args);
  EXPECT_EQ(result.exit_code, 2) << result.err;
  const std::string said = program.filename().string() + ": cannot load the " + c.module +
                           " module: " + (bin.path() / "kelvorantix-modules" / c.module).string() +
                           ".so: cannot open shared object file: No such file or directory\n";
  EXPECT_EQ(result.err, said);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the run made files";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, MissingModule,
    ::testing::Values(
        MissingCase{"DemoMp4", KX_DEMO_BINARY, Scene({"--record", "DIR/a.mp4"}), "video"},
        MissingCase{"DemoDumps", KX_DEMO_BINARY, Scene({"--dump", "DIR/dumps"}), "png"},
        MissingCase{"DemoWindow", KX_DEMO_BINARY, {"--frontend", "window", "--mute"}, "window"},
        MissingCase{"DemoAutoWithADisplay", KX_DEMO_BINARY, {"--mute"}, "window"},
        MissingCase{"FxWindow", KX_FX_BINARY, {"--frontend", "window", "center", "Hi"}, "window"},
        MissingCase{"FxDump", KX_FX_BINARY, {"--frontend", "headless", "--dump", "DIR/d", "center", "Hi"}, "png"},
        MissingCase{"FxWebm",
                    KX_FX_BINARY,
                    {"--frontend", "headless", "--record", "DIR/a.webm", "center", "Hi"},
                    "video"}),
    [](const auto& info) { return info.param.name; });

struct StrayCase {
  std::string name;
  std::string folder;  // of KX_STRAY_MODULES
  std::string why;     // after the module's path
};

void PrintTo(const StrayCase& c, std::ostream* out) {
  *out << c.name;
}

class StrayModule : public ::testing::TestWithParam<StrayCase> {};

// A module in the program's folder that is not its own is refused as a missing one is: one
// line naming it and why, code 2, nothing made.
TEST_P(StrayModule, IsRefusedInOneLine) {
  const StrayCase& c = GetParam();
  const TempDir bin("bin");
  const fs::path program = bin.path() / "kelvorantix-demo";
  fs::copy_file(KX_DEMO_BINARY, program);
  const fs::path modules = bin.path() / "kelvorantix-modules";
  fs::create_directory(modules);
  fs::copy_file(fs::path(KX_STRAY_MODULES) / c.folder / "png.so", modules / "png.so");
  const TempDir dir("stray");
  const auto result = RunIn(dir, "", program.string(), Scene({"--dump", "DIR/dumps"}));
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_EQ(result.err, "kelvorantix-demo: cannot load the png module: " +
                            (modules / "png.so").string() + c.why + "\n");
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the run made files";
}

INSTANTIATE_TEST_SUITE_P(
    Modules, StrayModule,
    ::testing::Values(
        StrayCase{"OfAnotherVersion", "old_version",
                  " is of version 0.0.1, the program of " KX_VERSION_STRING},
        StrayCase{"WithoutAnEntry", "no_entry", ": undefined symbol: kx_png_module"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kx
