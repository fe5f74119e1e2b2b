// The player's text: UTF-8 from the command line or standard input, turned into lines of
// code page 437 characters the console can show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::fx {

struct TextOptions {
  bool replace = false;  // put '?' for characters code page 437 lacks instead of refusing them
  int tab_width = 8;
};

// Splits the text into lines (a final line break adds no empty line; "\r\n" and a lone "\r"
// count as one break each; a byte order mark at the start is dropped), expands tabs and converts every character. On bad UTF-8 or, without replace, a
// character with no code page 437 glyph, returns nullopt and sets error to one line naming
// the character and where it stands.
std::optional<std::vector<std::string>> ConvertText(std::string_view utf8,
                                                    const TextOptions& options, std::string* error);

}  // namespace kx::fx
