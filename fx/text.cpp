#include "fx/text.h"

#include <cstdint>
#include <cstdio>

#include "console/cp437.h"

namespace kx::fx {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `at` and moves past it; kInvalid for a malformed sequence
// (overlong forms, surrogates and values past U+10FFFF included), which skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    return kInvalid;
  }
  const std::size_t start = at;
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) {
      at = start;
      return kInvalid;
    }
    cp = cp << 6 | (static_cast<uint8_t>(text[at++]) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    at = start;
    return kInvalid;
  }
  return cp;
}

std::string Where(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string CodePointName(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

class Converter {
 public:
  Converter(const TextOptions& options, std::string* error) : options_(options), error_(error) {}

  bool Add(char32_t cp) {
    ++column_;
    if (cp == '\n') return Break();
    if (cp == '\t') {
      do current_ += ' ';
      while (current_.size() % static_cast<std::size_t>(options_.tab_width) != 0);
      return true;
    }
    const std::optional<uint8_t> code = UnicodeToCp437(cp);
    if (code) {
      current_ += static_cast<char>(*code);
      return true;
    }
    if (options_.replace) {
      current_ += '?';
      return true;
    }
    return Fail("the character " + CodePointName(cp) + " at " + Where(line_, column_) +
                " has no code page 437 glyph (--replace puts '?' in its place)");
  }

  bool Fail(const std::string& message) {
    if (error_) *error_ = message;
    return false;
  }

  bool Break() {
    lines_.push_back(std::move(current_));
    current_.clear();
    ++line_;
    column_ = 0;
    return true;
  }

  std::vector<std::string> Finish() {
    if (!current_.empty()) Break();
    return std::move(lines_);
  }

  int line() const { return line_; }
  int column() const { return column_ + 1; }

 private:
  const TextOptions& options_;
  std::string* error_;
  std::vector<std::string> lines_;
  std::string current_;
  int line_ = 1;
  int column_ = 0;
};

}  // namespace

std::optional<std::vector<std::string>> ConvertText(std::string_view utf8,
                                                    const TextOptions& options,
                                                    std::string* error) {
  Converter converter(options, error);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // editors on some systems add it
  std::size_t at = utf8.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (at < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, at);
    if (cp == '\r') {
      if (at < utf8.size() && utf8[at] == '\n') continue;
      cp = '\n';  // a line end of old, as a text file of those systems holds it
    }
    if (cp == kInvalid) {
      converter.Fail("the text is not valid UTF-8 at " +
                     Where(converter.line(), converter.column()));
      return std::nullopt;
    }
    if (!converter.Add(cp)) return std::nullopt;
  }
  return converter.Finish();
}

}  // namespace kx::fx
