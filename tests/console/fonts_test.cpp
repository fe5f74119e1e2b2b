/*
 * Checks the console's 8-row and 14-row fonts and the loader that reads them from PSF files. The
 * first tests compare the default fonts glyph by glyph with fonts loaded from the system's font
 * directory, so they need those files installed. The PsfFiles tests need none: they build small
 * font files in a temporary directory, plain or gzip-compressed, and pass their paths to
 * LoadPsfFont. Good files must give back the known row pattern, and bad ones must raise a
 * FontFileError whose text names the path and the reason.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_data_fonts.h"
#include "console/font_file.h"
#include "support/glyph_data.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Ends in a slash because some tests append file names to it directly.
const std::string kFontDir = "/usr/share/consolefonts/";

// One row of a glyph is one byte, so a glyph is blank when all its rows are 0.
bool GlyphBlank(const Font& font, int code) {
  for (int row = 0; row < font.height; ++row) {
    if (font.Row(code, row) != 0) return false;
  }
  return true;
}

// Only a's height bounds the loop, so b must have at least as many rows. The two codes are
// separate because the same character can sit at different codes in two code pages.
bool SameGlyph(const Font& a, int code_a, const Font& b, int code_b) {
  for (int row = 0; row < a.height; ++row) {
    if (a.Row(code_a, row) != b.Row(code_b, row)) return false;
  }
  return true;
}

TEST(DefaultFonts, HaveTheirHeightsAndGlyphs) {
  for (const Font* font : {&DefaultFont8(), &DefaultFont14()}) {
    SCOPED_TRACE(font->height);
    // One byte per row and 256 glyphs: 2048 bytes at height 8 and 3584 at height 14. Asserted
    // first, since the checks below index into these rows.
    ASSERT_EQ(font->rows.size(), static_cast<std::size_t>(256 * font->height));
    EXPECT_TRUE(GlyphBlank(*font, ' '));
    EXPECT_FALSE(GlyphBlank(*font, 'A'));
    EXPECT_FALSE(SameGlyph(*font, 'A', *font, 'B'));
    // Code 219 is the full block. A row other than 0xFF would leave gaps between neighbouring
    // blocks on the screen.
    for (int row = 0; row < font->height; ++row) EXPECT_EQ(font->Row(219, row), 0xFF);
  }
  EXPECT_EQ(DefaultFont8().height, 8);
  EXPECT_EQ(DefaultFont14().height, 14);
}

// Codes 155, 157 and 175 are the cent sign, yen sign and right guillemet of code page 437;
// the code page 865 base font has other letters there.
TEST(DefaultFonts, HoldCodePage437GlyphsWhereCodePage865Differs) {
  struct Case {
    const Font* font;
    std::string suffix;
  };
  for (const Case& c : {Case{&DefaultFont8(), "8x8"}, Case{&DefaultFont14(), "8x14"}}) {
    SCOPED_TRACE(c.suffix);
    const Font base = LoadPsfFont(kFontDir + "cp865-" + c.suffix + ".psf.gz");
    const Font cp850 = LoadPsfFont(kFontDir + "cp850-" + c.suffix + ".psf.gz");
    // Code page 850 keeps the cent and yen signs at 189 and 190 but the guillemet at 175, the same
    // code as in page 437.
    EXPECT_TRUE(SameGlyph(*c.font, 155, cp850, 189));
    EXPECT_TRUE(SameGlyph(*c.font, 157, cp850, 190));
    EXPECT_TRUE(SameGlyph(*c.font, 175, cp850, 175));
    // The base font must differ at these three codes; otherwise the checks above could pass
    // without any glyph having been replaced.
    for (int code : {155, 157, 175}) EXPECT_FALSE(SameGlyph(*c.font, code, base, code)) << code;
    for (int code = 0; code < 256; ++code) {
      if (code == 155 || code == 157 || code == 175) continue;
      EXPECT_TRUE(SameGlyph(*c.font, code, base, code)) << code;
    }
  }
}

// Whether built in or read at run time, they are the fonts made from the package's files.
TEST(DefaultFonts, AreTheConsoleDataFonts) {
  EXPECT_EQ(DefaultFont8().rows, LoadConsoleDataFont(8, kFontDir).rows);
  EXPECT_EQ(DefaultFont14().rows, LoadConsoleDataFont(14, kFontDir).rows);
  // The directory is accepted without its closing slash too.
  EXPECT_EQ(LoadConsoleDataFont(8, "/usr/share/consolefonts").rows, DefaultFont8().rows);
}

// The package's glyphs are under its own licence: the console library holds them only when
// the build compiles them in.
TEST(DefaultFonts, AreInTheConsoleLibraryOnlyWhenBuiltIn) {
  EXPECT_EQ(test::HoldsConsoleDataGlyphs(KX_CONSOLE_LIBRARY), test::kFontsBuiltIn);
}

TEST(ConsoleDataFonts, AMissingFileIsNamedWithThePackageToInstall) {
  for (const int height : {8, 14}) {
    try {
      static_cast<void>(LoadConsoleDataFont(height, "/nonexistent/fonts"));
      ADD_FAILURE() << "no error";
    } catch (const FontFileError& error) {
      // The whole text is compared, so the file name built from the height, the system's reason
      // and the install hint are all fixed by this test.
      const std::string expected = "cannot open font file /nonexistent/fonts/cp865-8x" +
                                   std::to_string(height) +
                                   ".psf.gz: No such file or directory (install the "
                                   "console-data package, which holds the console's fonts)";
      EXPECT_EQ(error.what(), expected);
    }
  }
  // An unsupported height is a mistake of the caller and not of a file, hence another exception
  // type than above.
  EXPECT_THROW((void)LoadConsoleDataFont(16, kFontDir), std::invalid_argument);
}

// ---- The loader, over files the tests write ----

class PsfFiles : public ::testing::Test {
 protected:
  // The test's name is part of the directory name, so two tests of this fixture don't share files,
  // and TearDown can remove the whole directory.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx_psf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A repeatable pattern that depends only on the byte's index: 1, 8, 15 and so on, modulo 256.
  // The first 256 glyphs are therefore the same bytes whether 256 or 512 were made, which lets one
  // expected value serve for both sizes.
  static std::vector<uint8_t> Glyphs(int count, int height) {
    std::vector<uint8_t> rows(static_cast<std::size_t>(count * height));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7 + 1);
    return rows;
  }
  // A four-byte header, with the glyph count as a flag and the height in a single byte, followed
  // directly by the rows.
  static std::vector<uint8_t> Psf1(int height, bool glyphs512) {
    std::vector<uint8_t> data = {0x36, 0x04, static_cast<uint8_t>(glyphs512 ? 1 : 0),
                                 static_cast<uint8_t>(height)};
    const auto rows = Glyphs(glyphs512 ? 512 : 256, height);
    data.insert(data.end(), rows.begin(), rows.end());
    return data;
  }
  // Lowest byte first, whatever the byte order of the machine running the test: 256 becomes 0, 1,
  // 0, 0.
  static void Put32(std::vector<uint8_t>& data, uint32_t value) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  static std::vector<uint8_t> Psf2(uint32_t count, uint32_t height, uint32_t width) {
    std::vector<uint8_t> data = {0x72, 0xB5, 0x4A, 0x86};
    // A row takes whole bytes, so the width is rounded up: 9 pixels need 2 bytes, and a glyph 16
    // rows high needs 32.
    const uint32_t bytes = (width + 7) / 8 * height;
    // The second value, 32, is the header's own length: four bytes above and seven fields of four.
    // The glyph rows start right after it.
    for (uint32_t v : {0u, 32u, 0u, count, bytes, height, width}) Put32(data, v);
    const auto rows = Glyphs(static_cast<int>(count), static_cast<int>(bytes));
    data.insert(data.end(), rows.begin(), rows.end());
    return data;
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& data) {
    const std::string path = (dir_ / name).string();
    // The stream is a temporary that closes at the end of this statement, so the data is in the
    // file before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    return path;
  }
  std::string WriteGz(const std::string& name, const std::vector<uint8_t>& data) {
    const std::string path = (dir_ / name).string();
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
    // Closing writes out the rest of the compressed stream; before it the file would be
    // incomplete.
    gzclose(file);
    return path;
  }
  // A load that succeeds gives "no error", which holds none of the expected fragments, so the
  // caller's check fails with a readable message.
  static std::string ErrorOf(const std::string& path) {
    try {
      static_cast<void>(LoadPsfFont(path));
    } catch (const FontFileError& error) {
      return error.what();
    }
    return "no error";
  }

  fs::path dir_;
};

// The same rows are expected from all five files: the 512-glyph ones must be cut to their first
// 256 glyphs, 3584 bytes at height 14.
TEST_F(PsfFiles, ReadsBothVersionsPlainOrCompressedKeepingTheFirst256Glyphs) {
  const auto expected = Glyphs(256, 14);
  for (const std::string& path :
       {Write("v1.psf", Psf1(14, false)), WriteGz("v1.psf.gz", Psf1(14, false)),
        Write("v1_512.psf", Psf1(14, true)), Write("v2.psf", Psf2(256, 14, 8)),
        WriteGz("v2_512.psf.gz", Psf2(512, 14, 8))}) {
    SCOPED_TRACE(path);
    const Font font = LoadPsfFont(path);
    EXPECT_EQ(font.height, 14);
    EXPECT_EQ(font.rows, expected);
  }
}

TEST_F(PsfFiles, RefusesWhatItCannotUseAndSaysWhy) {
  auto truncated = Psf1(8, false);
  // One byte short is enough to be refused.
  truncated.pop_back();
  // Begins with the two bytes that mark a gzip file, so it is taken as compressed, but what
  // follows does not unpack.
  auto damaged = std::vector<uint8_t>{0x1F, 0x8B, 0x08, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    std::string path;
    std::string message;
  };
  // Both huge files hold one byte more than 8 MiB. The compressed one is tiny on disk, as zeros
  // pack well, so it is refused only if the limit applies to the unpacked size.
  const std::vector<Case> cases = {
      {(dir_ / "missing.psf").string(), "cannot open font file"},
      {dir_.string(), "Is a directory"},
      {Write("huge.psf", std::vector<uint8_t>((8u << 20) + 1)), "too large"},
      {WriteGz("huge.psf.gz", std::vector<uint8_t>((8u << 20) + 1)), "too large"},
      {Write("empty.psf", {}), "not a PSF font"},
      {Write("text.psf", {'h', 'e', 'l', 'l', 'o'}), "not a PSF font"},
      {Write("short.psf", truncated), "cut short"},
      {Write("wide.psf", Psf2(256, 16, 9)), "9 pixels wide"},
      {Write("few.psf", Psf2(128, 8, 8)), "128 glyphs"},
      {Write("flat.psf", Psf2(256, 0, 8)), "height 0"},
      {Write("damaged.psf.gz", damaged), "damaged"},
  };
  for (const Case& c : cases) {
    const std::string message = ErrorOf(c.path);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.path << ": " << message;
    // Whatever the reason, the message must also name the file.
    EXPECT_NE(message.find(c.path), std::string::npos);
  }
}

}  // namespace
}  // namespace kx
