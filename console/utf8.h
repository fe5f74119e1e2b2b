// UTF-8, the form every text from outside the machine comes in and every text for a terminal
// goes out in. The library's only decoder and encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// What NextUtf8 answers for a byte that does not start a well-formed sequence.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// Decodes the sequence at `at` and moves past it. A malformed one (cut short, overlong,
// a surrogate or past U+10FFFF) gives kNotUtf8 and moves past its first byte only, so that
// the next call starts again on the byte after it.
char32_t NextUtf8(std::string_view text, std::size_t& at);

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t code_point);

// The bytes of a code point's UTF-8 form.
std::size_t Utf8Length(char32_t code_point);

// "U+00E9": the code point's name in messages.
std::string CodePointName(char32_t code_point);

}  // namespace kx
