// The code page 437 fonts made from the console-data package's files, read at run time so
// that the libraries and programs hold none of its glyphs (they are under its own licence).
#include "console/console_data_fonts.h"

#include <cstdlib>
#include <stdexcept>

#include "console/font_file.h"

#ifndef KX_CONSOLEFONTS_DIR
#define KX_CONSOLEFONTS_DIR "/usr/share/consolefonts"
#endif

namespace kx {

namespace {

struct Patch {
  int code;       // where code page 437 wants the glyph
  int from_code;  // where the code page 850 font keeps it
};

// The cent sign, the yen sign and the right guillemet.
constexpr Patch kPatches[] = {{155, 189}, {157, 190}, {175, 175}};

Font LoadFile(const std::string& path, int height) {
  Font font = LoadPsfFont(path);
  if (font.height != height) {
    throw FontFileError(path + ": glyphs are " + std::to_string(font.height) + " rows high, " +
                        std::to_string(height) + " are needed");
  }
  return font;
}

Font Combine(const std::string& base_path, const std::string& patch_path, int height) {
  Font font = LoadFile(base_path, height);
  const Font patch = LoadFile(patch_path, height);
  for (const Patch& p : kPatches) {
    for (int row = 0; row < height; ++row) {
      font.rows[static_cast<std::size_t>(p.code * height + row)] = patch.Row(p.from_code, row);
    }
  }
  return font;
}

}  // namespace

std::string ConsoleDataFolder() {
  const char* folder = std::getenv("KX_CONSOLEFONTS_DIR");
  return folder != nullptr && *folder != '\0' ? folder : KX_CONSOLEFONTS_DIR;
}

Font LoadConsoleDataFont(int height, const std::string& folder) {
  if (height != 8 && height != 14) {
    throw std::invalid_argument("the console-data fonts are 8 or 14 rows high, not " +
                                std::to_string(height));
  }
  const std::string size = "-8x" + std::to_string(height) + ".psf.gz";
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  try {
    return Combine(prefix + "cp865" + size, prefix + "cp850" + size, height);
  } catch (const FontFileError& error) {
    throw FontFileError(std::string(error.what()) +
                        " (install the console-data package, which holds the console's fonts)");
  }
}

}  // namespace kx
