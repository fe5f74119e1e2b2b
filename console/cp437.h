// Code page 437: the glyph of each character code as a Unicode code point.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

char32_t Cp437ToUnicode(uint8_t code);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace kx
