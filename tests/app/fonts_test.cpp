#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/glyph_data.h"
#include "support/process.h"

namespace kx {
namespace {

using test::RunProgram;
using test::TempDir;

// The demonstration draws text in the graphics modes, so it needs both fonts from the start:
// without the package's files it ends before it shows or writes anything, with one line
// naming the first file it lacks and the package; a font given on the command line is not
// looked for.
TEST(WithoutTheFontFiles, TheDemonstrationNamesTheFileAndThePackage) {
  if (test::kFontsBuiltIn) GTEST_SKIP() << "the fonts are compiled in";
  const TempDir dir("demo-nofonts");
  struct Case {
    std::vector<std::string> args;
    std::string file;
  };
  const std::vector<Case> cases = {
      {{}, "cp865-8x8.psf.gz"},
      {{"--font8", "/usr/share/consolefonts/cp850-8x8.psf.gz"}, "cp865-8x14.psf.gz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = {"KX_CONSOLEFONTS_DIR=/nonexistent/fonts", KX_DEMO_BINARY,
                                     "--frontend", "headless", "--autoplay", "--dump",
                                     dir / "dump"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = RunProgram("/usr/bin/env", args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "kelvorantix-demo: cannot open font file /nonexistent/fonts/" + c.file +
                              ": No such file or directory (install the console-data package, "
                              "which holds the console's fonts)\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(GlyphData, IsInTheDemonstrationOnlyWhenBuiltIn) {
  EXPECT_EQ(test::HoldsConsoleDataGlyphs(KX_DEMO_BINARY), test::kFontsBuiltIn);
}

}  // namespace
}  // namespace kx
