// Code page 437, the PC's own character set: the glyph of each character code as a Unicode
// code point, and whole texts to and from UTF-8. The routines and the console take texts as
// code page 437 bytes; the options face (effects/options.h) takes UTF-8 and converts it here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utf8.h"

namespace kx {

char32_t Cp437ToUnicode(uint8_t code);

// The code whose glyph is the code point, if any. Code 0 is never answered (its glyph, a
// blank, belongs to the space), and the control characters below 32 are not glyphs.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// What becomes of a character code page 437 has no glyph for, and of a byte that is not
// UTF-8: the conversion is refused, or '?' stands in its place.
enum class Unmapped { kRefuse, kReplace };

// The code page 437 bytes of a UTF-8 text. The ASCII control characters (U+0000 to U+001F and
// U+007F) stay the bytes they are, so a text that is ASCII comes back unchanged; the glyphs
// of codes 1 to 31 (U+263A and the others) become those codes. Refused, it returns nullopt and
// sets error (when not null) to one line naming the first character refused, by its code point
// and its place counted in characters from 1: "U+2014 '—' at character 8 has no code page 437
// glyph".
std::optional<std::string> Utf8ToCp437(std::string_view utf8, Unmapped unmapped,
                                       std::string* error = nullptr);

// The UTF-8 of code page 437 bytes, each code as its glyph (code 0 a blank, like the space).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace kx
