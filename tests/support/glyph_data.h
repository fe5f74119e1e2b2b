// Whether a built file holds the console-data package's glyphs, as a build that compiles the
// fonts in stores them: the 8 x 8 font's rows of the capital letters, one run of bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console_data_fonts.h"
#include "support/process.h"

namespace kx::test {

#ifdef KX_BUILTIN_FONTS
constexpr bool kFontsBuiltIn = true;
#else
constexpr bool kFontsBuiltIn = false;
#endif

inline bool HoldsConsoleDataGlyphs(const std::string& path) {
  const Font font = LoadConsoleDataFont(8, "/usr/share/consolefonts");
  const auto first = font.rows.begin() + 'A' * 8;
  const std::vector<uint8_t> letters(first, first + 26 * 8);
  const std::string file = ReadFile(path);
  EXPECT_FALSE(file.empty()) << path;
  return std::search(file.begin(), file.end(), letters.begin(), letters.end(),
                     [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }) != file.end();
}

}  // namespace kx::test
