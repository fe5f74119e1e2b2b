#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/glyph_data.h"
#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::TempDir;

// The console's fonts are read only when a glyph is needed: a text effect headless draws
// none, while a graphics effect, a dump's picture and a recording do, and without the
// package's files they end in one line naming the file and the package, leaving no file. A
// build with the fonts compiled in needs no file at all.
TEST(WithoutTheFontFiles, OnlyWhatNeedsGlyphsIsRefused) {
  const TempDir dir("fx-nofonts");
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int exit_code;
  };
  const std::vector<Case> cases = {
      {"text effect", {"center", "--frontend", "headless", "Hello"}, 0},
      {"text effect, 43 rows", {"ticker", "--rows", "43", "--frontend", "headless", "Hi"}, 0},
      {"graphics effect", {"bigfont", "--frontend", "headless", "Hi"}, 2},
      {"dump", {"center", "--frontend", "headless", "--dump", dir / "dump", "Hello"}, 2},
      {"recording", {"center", "--frontend", "headless", "--record", dir / "out.gif", "Hi"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"KX_CONSOLEFONTS_DIR=/nonexistent/fonts", KX_FX_BINARY};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = RunProgram("/usr/bin/env", args);
    const int expected = test::kFontsBuiltIn ? 0 : c.exit_code;
    EXPECT_EQ(result.exit_code, expected) << result.err;
    if (expected == 0) {
      EXPECT_EQ(result.err, "");
      continue;
    }
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_NE(result.err.find("cannot open font file /nonexistent/fonts/cp865-8x"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("install the console-data package"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(GlyphData, IsInTheEffectPlayerOnlyWhenBuiltIn) {
  EXPECT_EQ(test::HoldsConsoleDataGlyphs(KX_FX_BINARY), test::kFontsBuiltIn);
}

}  // namespace
}  // namespace kx
