// Texts that came from outside (command lines, key scripts, file names) made safe to show in
// a one-line message on someone's terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Control bytes (and bytes that are not UTF-8 or encode C1 controls) become \xNN escapes,
// so the text cannot act on the terminal; a text longer than limit characters is cut there
// and ends in "...".
std::string ShownText(std::string_view text, std::size_t limit = 64);

}  // namespace kx
