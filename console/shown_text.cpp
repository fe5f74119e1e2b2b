/*
 * Copies printable UTF-8 sequences whole and escapes whatever else it meets one byte at a time,
 * until the text or the limit runs out.
 */
#include "console/shown_text.h"

#include "console/utf8.h"

namespace kx {

namespace {

// The length of the UTF-8 sequence of a printable character that starts text, or 0.
std::size_t PrintableUtf8(std::string_view text) {
  std::size_t length = 0;
  const char32_t code = NextUtf8(text, length);
  const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
  return code == kNotUtf8 || control ? 0 : length;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  std::size_t characters = 0;
  while (!text.empty()) {
    // Tested only while text remains, so a text of exactly limit characters gets no dots. An
    // escape counts as one character.
    if (characters == limit) {
      shown += "...";
      break;
    }
    const std::size_t length = PrintableUtf8(text);
    if (length == 0) {
      // Byte 0x1B becomes \x1b.
      const auto code = static_cast<uint8_t>(text[0]);
      shown += "\\x";
      shown += kHex[code >> 4];
      shown += kHex[code & 15];
      text.remove_prefix(1);
    } else {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
    }
    ++characters;
  }
  return shown;
}

}  // namespace kx
