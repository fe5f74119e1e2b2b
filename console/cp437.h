// Code page 437: the glyph of each character code as a Unicode code point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kx {

char32_t Cp437ToUnicode(uint8_t code);

// The code whose glyph is the code point, if any. Code 0 is never answered (its glyph, a
// blank, belongs to the space), and the control characters below 32 are not glyphs.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace kx
