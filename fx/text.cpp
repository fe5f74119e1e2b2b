/*
 * Turns UTF-8 text into code page 437 lines in one pass. ConvertText decodes a code point at a
 * time, settles carriage returns and bad UTF-8 itself, and hands the rest to a Converter, which
 * builds the open line and keeps the position for error messages. The first failure ends the pass
 * without a result.
 */
#include "fx/text.h"

#include <cstdint>

#include "console/cp437.h"

namespace kx::fx {

namespace {

std::string Where(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

class Converter {
 public:
  Converter(const TextOptions& options, std::string* error) : options_(options), error_(error) {}

  bool Add(char32_t cp) {
    ++column_;
    if (cp == '\n') return Break();
    if (cp == '\t') {
      // At least one space, then on to the next tab stop: at width 8, three characters gain five
      // spaces and eight gain eight. The width must not be zero.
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
    // A line still open gets its break here, so "a\nb" and "a\nb\n" both give two lines.
    if (!current_.empty()) Break();
    return std::move(lines_);
  }

  int line() const { return line_; }
  // The column of the next character, for an error raised before Add has counted it.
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
    char32_t cp = NextUtf8(utf8, at);
    if (cp == '\r') {
      // The '\n' that follows makes the break, so the pair counts once.
      if (at < utf8.size() && utf8[at] == '\n') continue;
      cp = '\n';  // a line end of old, as a text file of those systems holds it
    }
    // Tested before Add, so bad UTF-8 fails even with replace on.
    if (cp == kNotUtf8) {
      converter.Fail("the text is not valid UTF-8 at " +
                     Where(converter.line(), converter.column()));
      return std::nullopt;
    }
    if (!converter.Add(cp)) return std::nullopt;
  }
  return converter.Finish();
}

}  // namespace kx::fx
