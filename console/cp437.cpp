/*
 * Two tables give the glyph of codes 0 to 31 and 128 to 255, and the codes between are ASCII apart
 * from 127. Cp437ToUnicode reads them directly, and UnicodeToCp437 searches through it, so both
 * directions rest on the same tables. The text conversions go character by character through these
 * two, but Utf8ToCp437 lets control characters pass before any lookup.
 */
#include "console/cp437.h"

#include <array>

#include "console/shown_text.h"

namespace kx {

namespace {

// Codes 0 to 31 and 127 show their graphic glyphs, not control characters.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code minus 128: code 225 is entry 97, U+00DF.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The one line that names a character the conversion refuses, shown escaped where it could
// act on the terminal.
std::string RefusedCharacter(std::string_view bytes, char32_t cp, int character) {
  const std::string place = " at character " + std::to_string(character);
  // Tested first because kNotUtf8 is a marker and has no code point to name; one byte stands for
  // the bad input.
  if (cp == kNotUtf8) {
    return "byte " + ShownText(bytes.substr(0, 1)) + place + " is not UTF-8";
  }
  return CodePointName(cp) + " '" + ShownText(bytes) + "'" + place +
         " has no code page 437 glyph";
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code < 128) return code;
  return kHigh[static_cast<std::size_t>(code - 128)];
}

// ASCII is answered without a search. U+007F falls through to the loop and finds nothing, since
// code 127 stands for U+2302.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 32 && code_point < 127) return static_cast<uint8_t>(code_point);
  if (code_point < 32) return std::nullopt;
  for (int code = 1; code < 256; ++code) {
    if (code == 32) continue;
    if (Cp437ToUnicode(static_cast<uint8_t>(code)) == code_point) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8, Unmapped unmapped,
                                       std::string* error) {
  std::string out;
  out.reserve(utf8.size());
  int character = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const char32_t cp = NextUtf8(utf8, at);
    ++character;
    // Must come before the lookup, which answers nullopt for these and would have a newline
    // refused or turned into '?'. U+0001 and U+263A therefore both become byte 1.
    if (cp < 0x20 || cp == 0x7F) {
      out += static_cast<char>(cp);
      continue;
    }
    const std::optional<uint8_t> code = cp == kNotUtf8 ? std::nullopt : UnicodeToCp437(cp);
    if (code) {
      out += static_cast<char>(*code);
      continue;
    }
    if (unmapped == Unmapped::kReplace) {
      out += '?';
      continue;
    }
    // NextUtf8 has moved at past the character, so start is needed to cut out its bytes.
    if (error) *error = RefusedCharacter(utf8.substr(start, at - start), cp, character);
    return std::nullopt;
  }
  return out;
}

// Not the inverse of Utf8ToCp437 for control characters: a newline, byte 10, comes out as U+25D9,
// and byte 0 as a space.
std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char byte : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(byte)));
  return out;
}

}  // namespace kx
