/*
 * Reads a number under a stricter grammar than strtod's. ParseDecimal handles the words for
 * infinity and NaN itself, and strtod converts only what PlainNumber has passed, so leading
 * blanks, a plus sign in front and hexadecimal give nullopt.
 */
#include "console/portable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kx {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the text is lowered, so the word must be given in lower case.
    if (Lower(text[i]) != word[i]) return false;
  }
  return true;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// True when the text is digits with an optional point and an optional exponent.
bool PlainNumber(std::string_view text) {
  std::size_t at = SkipDigits(text, 0);
  std::size_t digits = at;
  if (at < text.size() && text[at] == '.') {
    const std::size_t after = SkipDigits(text, at + 1);
    digits += after - at - 1;
    at = after;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t after = SkipDigits(text, at);
    if (after == at) return false;
    at = after;
  }
  return at == text.size();
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  std::string_view body = text;
  const bool negative = !body.empty() && body.front() == '-';
  if (negative) body.remove_prefix(1);
  if (SameWord(body, "inf") || SameWord(body, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (SameWord(body, "nan")) return negative ? -std::nan("") : std::nan("");
  if (!PlainNumber(body)) return std::nullopt;
  // strtod reads the point of the "C" locale, which is the one these programs run in.
  const std::string copy(text);
  // strtod leaves errno alone on success, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // Under a locale with a decimal comma strtod would stop at the point, and "1.5" is then refused
  // instead of read as 1.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace kx
